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

void DefeatPanel::bindScreen(UiElement& screen, UiHandlers& handlers, GameObject& newPlayerPanel) {
    handlers.add("buttonDefeatContinue",
                 [](const std::string&) { UIManager::Instance->buttonDefeatContinue(); });
    handlers.add("buttonDefeatRestart", [](const std::string& keep) {
        int keepTowers = 0;
        std::from_chars(keep.data(), keep.data() + keep.size(), keepTowers);
        UIManager::Instance->buttonDefeatRestart(keepTowers);
    });
    handlers.add("clickedRestartWaveNewPlayer",
                 [](const std::string&) { UIManager::Instance->clickedRestartWaveNewPlayer(); });
    UiBinder b(screen, handlers);
    defeatWaveText = b.bind<UiText>("defeatWaveText");
    defeatHighestWaveText = b.bind<UiText>("defeatHighestWaveText");
    defeatContinueWaveText = b.bind<UiText>("defeatContinueWaveText");
    UiText* newPlayerWave = b.bind<UiText>("defeatNewPlayerWaveText");
    b.finish();
    newPlayerPanel.addComponent<DefeatNewPlayerPanel>()->defeatNewPlayerWaveText = newPlayerWave;
}

void DefeatPanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    if (!g || !defeatWaveText) return;
    const int wave = g->onWaveNum;
    defeatWaveText->text = formatNumber(wave, NumberForm::N0);
    defeatHighestWaveText->text =
        wave == g->statHighestWave + 1
            ? "(新的最高波数!)"
            : "(最高波数是 " + formatNumber(g->statHighestWave, NumberForm::N0) + ")";
    defeatContinueWaveText->text = "Wave " + std::to_string(wave - wave / 2);
}

void DefeatNewPlayerPanel::onEnable() {
    if (defeatNewPlayerWaveText && UIManager::Instance)
        defeatNewPlayerWaveText->text = UIManager::Instance->defeatNewPlayerWaveText;
}

}  // namespace hr
