/*
 * Fills the defeat screens from GameManager's state and hands most button taps on to UIManager.
 * bindScreen sets the widget pointers; after that, enabling the panel runs updatePanel, which
 * writes the wave texts and starts a fresh countdown. update then takes off one second at a time
 * and asks for a restart at zero. The countdown runs only while settingsAutoRestart is on, a flag
 * held by GameManager and flipped from this panel.
 */
#include "ui/DefeatPanel.h"

#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
constexpr int kLastArtifactWave = 250;  // the wave of the last artifact
}  // namespace

void DefeatPanel::bindScreen(UiElement& screen, UiHandlers& handlers, GameObject& newPlayerPanel) {
    handlers.add("buttonDefeatContinue",
                 [](const std::string&) { UIManager::Instance->buttonDefeatContinue(); });
    handlers.add("buttonDefeatRestart", [](const std::string& keep) {
        int keepTowers = 0;
        // keepTowers stays 0 when the argument is empty or not a number, because from_chars leaves
        // its target untouched on failure.
        std::from_chars(keep.data(), keep.data() + keep.size(), keepTowers);
        UIManager::Instance->buttonDefeatRestart(keepTowers);
    });
    handlers.add("clickedRestartPanel", [this](const std::string&) { clickedRestartPanel(); });
    handlers.add("clickedRestartWaveNewPlayer",
                 [](const std::string&) { UIManager::Instance->clickedRestartWaveNewPlayer(); });
    UiBinder b(screen, handlers);
    defeatWaveText = b.bind<UiText>("defeatWaveText");
    defeatHighestWaveText = b.bind<UiText>("defeatHighestWaveText");
    defeatContinueWaveText = b.bind<UiText>("defeatContinueWaveText");
    defeatNextArtifactText = b.bind<UiText>("defeatNextArtifactText");
    restartTimeText = b.bind<UiText>("restartTimeText");
    restartTimeSlider = b.bind<UiSlider>("restartTimeSlider");
    restartActivePanel = b.bind<UiElement>("restartActivePanel");
    restartInactivePanel = b.bind<UiElement>("restartInactivePanel");
    UiText* newPlayerWave = b.bind<UiText>("defeatNewPlayerWaveText");
    b.finish();
    // The component gets its text only after addComponent returns, so its onEnable has to allow
    // for a null pointer.
    newPlayerPanel.addComponent<DefeatNewPlayerPanel>()->defeatNewPlayerWaveText = newPlayerWave;
}

void DefeatPanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    if (!g || !defeatWaveText) return;
    const int wave = g->onWaveNum;
    defeatWaveText->text = formatNumber(wave, NumberForm::N0);
    // With a best wave of 99, a defeat on wave 100 counts as a new best; any other wave shows the
    // stored best.
    defeatHighestWaveText->text =
        wave == g->statHighestWave + 1
            ? "(新的最高波数!)"
            : "(最高波数是 " + formatNumber(g->statHighestWave, NumberForm::N0) + ")";
    // Integer division makes the half round up: wave 101 gives 101 - 50 = 51, and wave 1 stays 1.
    defeatContinueWaveText->text = "Wave " + std::to_string(wave - wave / 2);
    defeatNextArtifactText->text = g->artNextLvl <= kLastArtifactWave
                                       ? "解锁下个神器在<color=yellow> " + std::to_string(g->artNextLvl) + " 波</color>"
                                       : "你已经解锁了所有神器.";
    restartTime = autoRestartSeconds;
    timer = 0;
    showRestartTime();
    showRestartSwitch();
}

void DefeatPanel::clickedRestartPanel() {
    GameManager* g = GameManager::Instance;
    if (!g) return;
    g->settingsAutoRestart = !g->settingsAutoRestart;
    showRestartSwitch();
}

void DefeatPanel::update() {
    const GameManager* g = GameManager::Instance;
    // Switching auto restart off only pauses the countdown: restartTime and timer keep their
    // values until it is on again or updatePanel resets them.
    if (!g || restartTime <= 0 || !g->settingsAutoRestart) return;
    timer += scene().deltaTime();
    if (timer < 1) return;
    timer = 0;
    restartTime -= 1;
    showRestartTime();
    // With restartTime at 0 the test at the top of update holds, so the restart is asked for once
    // per countdown.
    if (restartTime == 0 && UIManager::Instance) UIManager::Instance->buttonDefeatRestart(1);
}

void DefeatPanel::showRestartTime() {
    if (!restartTimeText) return;
    restartTimeText->text = "<color=white>自动重新开始</color> 在 <color=yellow>" + std::to_string(restartTime) +
                            " 秒后</color>";
    // Cast before dividing to keep the fraction: 9 of 45 seconds left sets the slider to 0.2.
    restartTimeSlider->setValue(static_cast<float>(restartTime) / static_cast<float>(autoRestartSeconds));
}

void DefeatPanel::showRestartSwitch() {
    const GameManager* g = GameManager::Instance;
    if (!g || !restartActivePanel) return;
    restartActivePanel->setActive(g->settingsAutoRestart);
    restartInactivePanel->setActive(!g->settingsAutoRestart);
}

void DefeatNewPlayerPanel::onEnable() {
    if (defeatNewPlayerWaveText && UIManager::Instance)
        defeatNewPlayerWaveText->text = UIManager::Instance->defeatNewPlayerWaveText;
}

}  // namespace hr
