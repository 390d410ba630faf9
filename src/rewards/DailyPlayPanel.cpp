/*
 * Shows the current streak and what it pays, without changing either.
 * UIManager::clickedDailyPlayButton corrects the streak before it calls updatePanel, so a broken
 * streak already reads as 1 here.
 */
#include "rewards/DailyPlayPanel.h"

#include "core/GameManager.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/RewardAmounts.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

DailyPlayPanel::~DailyPlayPanel() {
    if (Instance == this) Instance = nullptr;
}

void DailyPlayPanel::bindScreen(UiElement& screen, UiHandlers& handlers, UIManager& ui) {
    handlers.add("clickedDailyPlayCollect",
                 [](const std::string&) { UIManager::Instance->clickedDailyPlayCollect(); });
    UiBinder b(screen, handlers);
    // The root element goes to UIManager because its click methods show and hide the screen; this
    // class keeps only the texts.
    ui.dailyPlayPanel = b.bind<UiElement>("dailyPlayPanel");
    dailyPlayConsecDaysText = b.bind<UiText>("dailyPlayConsecDaysText");
    dailyPlayGoldText = b.bind<UiText>("dailyPlayGoldText");
    dailyPlayBpText = b.bind<UiText>("dailyPlayBpText");
    dailyPlayGemText = b.bind<UiText>("dailyPlayGemText");
    b.finish();
}

void DailyPlayPanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    // The four texts are bound together in bindScreen, so testing one tells whether the screen has
    // been bound.
    if (!g || !dailyPlayConsecDaysText) return;
    // The collect click calls the same function before it raises the streak, so the amounts shown
    // and paid come from one calculation.
    const DailyPlayAmounts a = dailyPlayRewardFor(*g);
    dailyPlayConsecDaysText->text = "连续播放天数: " + std::to_string(g->dailyPlayConsecDays);
    dailyPlayGoldText->text = "+" + shortNumber(a.gold) + " 金币";
    dailyPlayBpText->text = "+" + formatNumber(a.blueprints, NumberForm::N0) + " 蓝图";
    dailyPlayGemText->text = "+" + formatNumber(a.gems, NumberForm::N0) + " 钻石";
}

}  // namespace hr
