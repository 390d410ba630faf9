#include "ui/UIManager.h"

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiWidgets.h"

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

void UIManager::updateBossRushButton() {
    GameManager* g = GameManager::Instance;
    if (g && bossRushActive != 0 && g->onWaveNum >= g->maxBossRushWave) bossRushActive = 0;
}

void UIManager::checkForNewArtifact() {}
void UIManager::endChallengeMap() {}
// The tutorial's screens are not built yet: starting it (step 1) finishes it at once, as its last
// step does, so that a new player plays (and is saved) from the first wave.
void UIManager::doTutorial() {
    if (!DataManager::Instance || DataManager::Instance->onTutNum != 1) return;
    DataManager::Instance->onTutNum = DataManager::tutorialFinished;
    DataManager::Instance->saveData(true);
    for (UiImage* icon : {bountyImage, tournamentImage, challengeMapImage, epicBossImage})
        if (icon) icon->setActive(false);
    for (UiImage* icon : {orcHordeImage, bossRushImage})
        if (icon) icon->setActive(true);
}

}  // namespace hr
