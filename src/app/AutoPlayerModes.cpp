// The auto-player's special modes: it plays each one as soon as it opens, by the buttons a player
// presses. The orc horde whenever it is ready; boss rush with the largest jump it has, whenever it
// can be switched on; the epic boss at every summon; the bounty boss while spawns are left (and
// buys three more when it could pay twice their price); the challenge map once a server day,
// its slots filled with the strongest heroes, then back to the run.

#include <algorithm>
#include <array>
#include <string>

#include "app/AutoPlayer.h"
#include "combat/TowerManager.h"
#include "combat/TowerPlacement.h"
#include "core/GameManager.h"
#include "core/LoginManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "modes/BountyPanel.h"
#include "platform/DateTime.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

bool connected() {
    return LoginManager::Instance && LoginManager::Instance->isConnectedPlayfab;
}

bool due(const std::string& dateText, DateTime now) {
    return parseDateTime(dateText).value_or(DateTime::minValue()) <= now;
}

}  // namespace

bool AutoPlayer::openMode(const char* iconName) {
    if (press(iconName)) return true;
    // The timed modes' icons go after the tutorial and come back with the next start of the game,
    // which a headless run never has: it opens them as a player who started again would.
    UiCanvas* canvas = gameCanvas();
    auto* icon = canvas ? dynamic_cast<UiButton*>(canvas->find(iconName)) : nullptr;
    if (!icon || icon->activeSelf() || !icon->interactable) return false;
    icon->callHandler();
    return true;
}

void AutoPlayer::fillChallengeSlots() {
    TowerManager& tm = *TowerManager::Instance;
    std::vector<Tower*> heroes;
    for (Tower* hero : tm.listTowers)
        if (hero->isUnlocked && hero->onPlaceNumChallenge == 0 && !hero->subClass->isExoticTower)
            heroes.push_back(hero);
    std::stable_sort(heroes.begin(), heroes.end(), [](const Tower* a, const Tower* b) {
        return a->getDps(true, false, false) > b->getDps(true, false, false);
    });
    size_t next = 0;
    for (TowerPlacement* slot : tm.listPlacementsChallenge)
        if (!slot->thisTower && next < heroes.size()) tm.buildTower(heroes[next++], slot);
    show(tm.upgradeTowerMenu, false);
}

bool AutoPlayer::playModes() {
    UIManager& ui = *UIManager::Instance;
    GameManager& g = *GameManager::Instance;
    if (ui.isLoadingChallengeMap || ui.isEndingChallengeMap) return true;
    if (shown(ui.challengeMapDefeatPanel)) {
        press("challengeMapContinueButton");
        return true;
    }
    if (ui.isPlayingChallengeMap) {
        if (shown(ui.challengeMapStartButton)) {
            fillChallengeSlots();
            if (press("challengeMapStartButton")) ++modesEntered[challengeMapMode];
        }
        return true;
    }
    if (ui.gameIsPaused || ui.isPrestiging || ui.isContinuing || shown(ui.defeatPanel) ||
        shown(ui.defeatNewPlayerPanel))
        return false;

    if (g.orcHordeActiveTime == 0 && g.orcHordeNextTime == 0 && openMode("orcHordeImage")) {
        if (press("orcHordePlayButton")) ++modesEntered[orcHordeMode];
        show(ui.orcHordePanel, false);
    }
    if (ui.bossRushActive == 0 && ui.bossRushText && ui.bossRushText->text == "准备!" &&
        openMode("bossRushImage")) {
        for (const char* jump :
             {"bossRushButton50", "bossRushButton25", "bossRushButton10", "bossRushButton5"})
            if (press(jump)) {
                ++modesEntered[bossRushMode];
                break;
            }
        show(ui.bossRushPanel, false);
    }
    if (!connected()) return false;
    if (g.statHighestWave >= 25 && due(g.epicBossNextTime, g.currTime) && openMode("epicBossImage")) {
        if (press("epicBossSummonButton")) ++modesEntered[epicBossMode];
        show(ui.epicBossPanel, false);
    }
    if (g.bountyStatus == 3 && !g.bountyIsSpawned && openMode("bountyImage")) {
        const BountyPanel* panel = BountyPanel::Instance;
        if (g.bountySpawns <= 0 && panel && g.resBps >= 2 * panel->bountySpawnBpCost &&
            g.resGems >= 2 * panel->bountySpawnGemCost)
            press("spawnsBuyButton");
        if (press("bountySpawnButton")) ++modesEntered[bountyMode];
        show(ui.bountyPanel, false);
    }
    const DateTime nextChallenge =
        parseDateTime(g.challengeMapNextDate).value_or(DateTime::minValue()).date();
    if (g.statHighestWave >= 80 && g.currTime.date() >= nextChallenge && openMode("challengeMapImage")) {
        if (!press("challengeMapPlayButton")) show(ui.challengeMapPanel, false);
        return ui.isLoadingChallengeMap;
    }
    return false;
}

}  // namespace hr
