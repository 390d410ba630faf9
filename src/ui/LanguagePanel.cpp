/*
 * Lets the player pick a language and marks the one in use. A tap goes through chooseLanguage,
 * which updates the TextCatalog that highlight reads back, so the panel keeps no selection of its
 * own.
 */
#include "ui/LanguagePanel.h"

#include "platform/Show.h"
#include "platform/text/TextCatalog.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/LanguageChoice.h"
#include "ui/SettingsPanel.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
// The order must match both the button numbers and the label list built in bindScreen, since one
// index serves all three.
constexpr Language kLanguages[] = {Language::Chinese, Language::English};
}  // namespace

void LanguagePanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    // Any argument other than "1" selects entry 0.
    handlers.add("clickedLanguageButton", [this](const std::string& n) { clickedLanguageButton(n == "1" ? 1 : 0); });
    UiBinder b(screen, handlers);
    languagePanel = b.bind<UiElement>("languagePanel");
    listLanguageButtonTexts = {b.bind<UiText>("languageChineseText"), b.bind<UiText>("languageEnglishText")};
    b.finish();
}

void LanguagePanel::open() {
    highlight();
    show(languagePanel, true);
}

void LanguagePanel::clickedLanguageButton(int num) {
    if (num < 0 || num >= static_cast<int>(std::size(kLanguages))) return;
    chooseLanguage(kLanguages[num]);
    // Has to follow chooseLanguage, or the previous language would still be marked.
    highlight();
    show(languagePanel, false);
    if (SettingsPanel::Instance) SettingsPanel::Instance->updatePanel();
}

void LanguagePanel::highlight() {
    const Language current = TextCatalog::instance().language();
    for (size_t i = 0; i < listLanguageButtonTexts.size() && i < std::size(kLanguages); ++i)
        listLanguageButtonTexts[i]->color =
            kLanguages[i] == current ? UIManager::colorGreen : UIManager::colorGreyLight;
}

}  // namespace hr
