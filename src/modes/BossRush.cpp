// Boss rush: the icon of the main screen and the way into its panel. The jumps themselves are
// made where a wave completes (combat/Waves.cpp).

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/ModeButtons.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
constexpr int kBossRushFirstWave = 100;
}  // namespace

void UIManager::updateBossRushButton() {
    const GameManager* g = GameManager::Instance;
    if (!g) return;
    if (bossRushActive != 0 && g->onWaveNum >= g->maxBossRushWave) bossRushActive = 0;
    ModeButton& icon = ModeButtons::instance().bossRush;
    if (bossRushActive != 0)
        icon.paint(colorWhite, colorGreen, "Active");
    else if (g->statHighestWave >= kBossRushFirstWave && g->onWaveNum < g->maxBossRushWave)
        icon.paint(colorWhite, colorYellow, "准备!");
    else
        icon.showUnavailable();
}

void UIManager::clickedOpenBossRushPanel() {
    if (!DataManager::Instance || DataManager::Instance->onTutNum < DataManager::tutorialFinished) return;
    show(bossRushPanel, true);
    SendMsgAndroidUtil::ClickOpenUIBtn("clickedOpenBossRushPanel", true);
}

}  // namespace hr
