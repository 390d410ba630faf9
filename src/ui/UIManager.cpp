#include "ui/UIManager.h"

#include "core/GameManager.h"
#include "platform/scene/GameObject.h"

namespace hr {

UIManager::UIManager() { Instance = this; }

UIManager::~UIManager() {
    if (Instance == this) Instance = nullptr;
}

Color UIManager::rarityColor(int rarity) {
    switch (rarity) {
        case 1: return colorCommon;
        case 2: return colorUncommon;
        case 3: return colorRare;
        case 4: return colorUltra;
        case 5: return colorLegendary;
        case 6: return colorMythic;
        case 7: return colorCelestial;
        default: return colorExotic;
    }
}

GameObject* UIManager::getPoolObject(const std::vector<GameObject*>& poolList) {
    for (GameObject* o : poolList)
        if (o && !o->activeSelf()) return o;
    return nullptr;
}

void UIManager::updateWavePanel() {}
void UIManager::updateResourcePanel() {}

void UIManager::updateBossRushButton() {
    GameManager* g = GameManager::Instance;
    if (g && bossRushActive != 0 && g->onWaveNum >= g->maxBossRushWave) bossRushActive = 0;
}

void UIManager::checkForNewArtifact() {}
void UIManager::endChallengeMap() {}
void UIManager::doTutorial() {}

}  // namespace hr
