// The always-visible panels of the game scene: the resource counters and the wave panel.

#include "combat/EnemyManager.h"
#include "core/GameManager.h"
#include "platform/Numeric.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiWidgets.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
void setText(UiText* t, std::string text) {
    if (t) t->text = std::move(text);
}
}  // namespace

void UIManager::updateResourcePanel() {
    const GameManager* g = GameManager::Instance;
    if (!g) return;
    setText(resGoldText, formatNumber(g->resGold, NumberForm::N0));
    setText(resGemsText, formatNumber(g->resGems, NumberForm::N0));
    setText(resBpsText, formatNumber(g->resBps, NumberForm::N0));
}

void UIManager::updateWavePanel() {
    const GameManager* g = GameManager::Instance;
    if (!g) return;
    double startHp = 0;
    if (isLoadingChallengeMap || isPlayingChallengeMap) {
        const EnemyManager* enemies = EnemyManager::Instance;
        setText(waveNumText, formatNumber(enemies ? enemies->challengeKills : 0, NumberForm::N0) + " 击杀");
        startHp = enemies ? enemies->challengeEnemyHp : 0.0;
    } else {
        setText(waveNumText, formatNumber(g->onWaveNum, NumberForm::Whole) + " 波");
        startHp = g->baseEnemyHp;
    }
    // The aura and the artifact that weaken enemies each take 2 % a level off the health shown.
    const float aura = singleFactor(1.0f, -0.02f, g->auraLvl2);
    const float artifact = singleFactor(1.0f, -0.02f, g->artLvl5);
    const double shown = roundHalfEven(startHp * static_cast<double>(aura) * static_cast<double>(artifact));
    setText(waveHpText, shortNumber(shown) + " 生命");
}

}  // namespace hr
