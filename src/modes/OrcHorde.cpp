// The orc horde: its panel and its start. The horde's clock runs in the main tick, its orcs are
// spawned by the wave registry.

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "modes/OrcHordePanel.h"
#include "platform/Numeric.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/DurationText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
// A missing DataManager counts as an unfinished tutorial, which keeps the panel shut.
bool tutorialFinished() {
    return DataManager::Instance && DataManager::Instance->onTutNum >= DataManager::tutorialFinished;
}

// The caption is the button's first child. With a null button, or a first child that is no UiText,
// nothing changes.
void setLabel(UiButton* button, const std::string& text) {
    if (auto* label = button ? dynamic_cast<UiText*>(button->child(0)) : nullptr) label->text = text;
}
}  // namespace

OrcHordePanel::~OrcHordePanel() {
    // A newer panel's constructor may have taken over Instance already; clearing it without the
    // check would lose that panel.
    if (Instance == this) Instance = nullptr;
}

void OrcHordePanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedPlayOrcHordeButton",
                 [](const std::string&) { UIManager::Instance->clickedPlayOrcHordeButton(); });
    UiBinder b(screen, handlers);
    orcHordeKillsText = b.bind<UiText>("orcHordeKillsText");
    orcHordePlayButton = b.bind<UiButton>("orcHordePlayButton");
    b.finish();
}

void OrcHordePanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    // Leaves the panel untouched when there is no game yet or when bindScreen() has not filled the
    // text.
    if (!g || !orcHordeKillsText) return;
    orcHordeKillsText->text = "兽人部落击杀: " + formatNumber(g->statOrcHordeKills, NumberForm::N0);
    // The running horde is tested first because a start sets both timers at once. With 30 seconds
    // active and a cooldown also above zero, the other order would show the waiting caption during
    // the horde.
    if (g->orcHordeActiveTime > 0) {
        UIManager::updateButton(orcHordePlayButton, false, UIManager::colorGreen);
        setLabel(orcHordePlayButton, "已激活");
    } else if (g->orcHordeNextTime > 0) {
        UIManager::updateButton(orcHordePlayButton, false, UIManager::colorGreyDark);
        setLabel(orcHordePlayButton,
                 "等待... " + formatMinutesSeconds(TimeSpan::fromSeconds(g->orcHordeNextTime)));
    } else {
        UIManager::updateButton(orcHordePlayButton, true, UIManager::colorYellow);
        setLabel(orcHordePlayButton, "生成部落!");
    }
}

void OrcHordePanel::update() {
    // Frame times add up to one refresh a second at most. With frames of 0.4 s the sum goes 0.4,
    // 0.8, 1.2, so the third frame refreshes, and the 0.2 s left over is dropped.
    sinceRefresh_ += scene().deltaTime();
    if (sinceRefresh_ < 1) return;
    sinceRefresh_ = 0;
    updatePanel();
}

void UIManager::clickedOpenOrcHordePanel() {
    if (!tutorialFinished()) return;
    show(orcHordePanel, true);
    // Refreshes at once, so that the captions do not wait for update() to gather its second.
    if (OrcHordePanel::Instance) OrcHordePanel::Instance->updatePanel();
    SendMsgAndroidUtil::ClickOpenUIBtn("clickedOpenOrcHordePanel", true);
}

void UIManager::clickedPlayOrcHordeButton() {
    GameManager& g = *GameManager::Instance;
    show(orcHordePanel, false);
    const float share = singleFactor(1.0f, -0.02f, g.auraLvl12);
    // The share scales the 1200 base seconds, and truncToInt() drops any fraction: a share of 0.5
    // gives 600.
    const float cooldown = share * static_cast<float>(OrcHordePanel::cooldownSeconds);
    g.orcHordeNextTime = truncToInt(cooldown);
    g.orcHordeActiveTime = OrcHordePanel::activeSeconds;
    if (orcHordeImage) orcHordeImage->color = colorWhite;
    if (orcHordeText) {
        // Writes "30s" straight away, so the icon shows the horde from the moment of the click.
        orcHordeText->text = std::to_string(OrcHordePanel::activeSeconds) + "s";
        orcHordeText->color = colorGreen;
    }
    show(orcHordeIncomingPanel, true);
    SendMsgAndroidUtil::ClickOpenUIBtn("clickedPlayOrcHordeButton", true);
}

}  // namespace hr
