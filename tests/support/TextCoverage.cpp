/*
 * Loads the shipped English catalogue into the shared TextCatalog and walks a UI tree for Chinese
 * texts that have no entry there. Both functions work on that one instance, so useShippedCatalogue
 * has to run before textsWithoutEnglish, or the lookup goes by whatever was loaded earlier.
 * Findings come out depth first, a parent before its children, and a text used twice is listed
 * twice.
 */
#include "support/TextCoverage.h"

#include "core/Content.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiWidgets.h"

namespace hr::testsupport {

namespace {

void collect(const UiElement& e, const TextCatalog& catalog, std::vector<std::string>& out) {
    auto check = [&](const std::string& text) {
        if (TextCatalog::hasChineseCharacters(text) && !catalog.english(text)) out.push_back(text);
    };
    if (auto* text = dynamic_cast<const UiText*>(&e); text && text->localized) check(text->text);
    if (auto* input = dynamic_cast<const UiTextInput*>(&e)) check(input->placeholder);
    for (const auto& child : e.children()) collect(*child, catalog, out);
}

}  // namespace

void useShippedCatalogue(Language language) {
    TextCatalog& catalog = TextCatalog::instance();
    catalog.clear();
    catalog.loadEnglish(contentDir() / "text" / "en");
    catalog.setLanguage(language);
}

std::vector<std::string> textsWithoutEnglish(const UiElement& root) {
    std::vector<std::string> out;
    collect(root, TextCatalog::instance(), out);
    return out;
}

}  // namespace hr::testsupport
