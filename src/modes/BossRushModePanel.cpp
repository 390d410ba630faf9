/*
 * Binds the boss-rush screen and redraws it from GameManager's wave counts and
 * UIManager::bossRushActive, which holds the chosen jump or 0 for none. A click arrives as text,
 * is parsed to a number and toggles that field, then the main-screen icon and this panel are
 * redrawn. updatePanel draws nothing until bindScreen has filled the element pointers.
 */
#include "modes/BossRushModePanel.h"

#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {

// A later panel may have taken over Instance, so only the current holder clears it.
BossRushModePanel::~BossRushModePanel() {
    if (Instance == this) Instance = nullptr;
}

void BossRushModePanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedBossRushButton", [this](const std::string& arg) {
        int num = 0;
        // Text that is no number leaves num at 0, and clickedButton(0) ends with no jump active.
        std::from_chars(arg.data(), arg.data() + arg.size(), num);
        clickedButton(num);
    });
    UiBinder b(screen, handlers);
    activeUntilWaveText = b.bind<UiText>("activeUntilWaveText");
    pastMaxWaveObj = b.bind<UiElement>("pastMaxWaveObj");
    selectionBg = b.bind<UiElement>("bossRushSelectionBg");
    for (size_t i = 0; i < jumps.size(); ++i) {
        const std::string n = std::to_string(jumps[i]);
        optionTitles[i] = b.bind<UiElement>("bossRushTitle" + n);
        optionButtons[i] = b.bind<UiButton>("bossRushButton" + n);
        optionLocks[i] = b.bind<UiElement>("bossRushLock" + n);
    }
    b.finish();
}

void BossRushModePanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    const UIManager* ui = UIManager::Instance;
    if (!g || !ui || !activeUntilWaveText) return;
    activeUntilWaveText->text =
        g->statHighestWave >= gateWaves[0]
            ? "可激活至 <color=blue>" + formatNumber(g->maxBossRushWave, NumberForm::N0) + " 波</color>"
            : "你的最大波数必须至少使用 <color=blue>100</color> 次Boss冲刺.";
    // Everything is hidden first, so the early return below leaves just the past-the-limit notice.
    for (size_t i = 0; i < jumps.size(); ++i) {
        show(optionTitles[i], false);
        show(optionButtons[i], false);
        show(optionLocks[i], false);
    }
    show(selectionBg, false);
    show(pastMaxWaveObj, false);
    if (g->onWaveNum >= g->maxBossRushWave) {
        show(pastMaxWaveObj, true);
        return;
    }
    for (size_t i = 0; i < jumps.size(); ++i) {
        // With a highest wave of 600, jumps 5 and 10 (gates 100 and 500) are open while 25 and 50
        // show their locks.
        const bool open = g->statHighestWave >= gateWaves[i];
        show(optionTitles[i], open);
        show(optionButtons[i], open);
        show(optionLocks[i], !open);
        if (!open) continue;
        const bool active = ui->bossRushActive == jumps[i];
        if (auto* label = dynamic_cast<UiText*>(optionButtons[i]->child(0))) {
            label->text = active ? "活跃" : "激活";
            label->color = active ? UIManager::colorYellow : UIManager::colorGreen;
        }
        if (active) {
            show(selectionBg, true);
            selectionBg->position.x = selectionX[i];
        }
    }
}

void BossRushModePanel::clickedButton(int num) {
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    // The icon update comes first because it may reset bossRushActive to 0 at the wave limit, and
    // updatePanel has to draw the final value.
    ui->bossRushActive = ui->bossRushActive == num ? 0 : num;
    ui->updateBossRushButton();
    updatePanel();
}

}  // namespace hr
