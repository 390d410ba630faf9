// The screen controller's frame step: the five-second delays of prestige, continue and the
// challenge map, whether the game is paused, the back key, and the screens' own timers.

#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SceneLoadManager.h"
#include "platform/Show.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiElement.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr float kModeDelay = 5.0f;
constexpr int kVideoAdFirstSecond = 300;  // no video-ad offer counts down before this much play


// A pending mode's delay: true when it ran out this frame (the timer starts again from 0).
bool delayDue(bool pending, float& timer, float frameTime) {
    if (!pending) return false;
    timer += frameTime;
    if (timer < kModeDelay) return false;
    timer = 0;
    return true;
}

bool anyPausingScreenShown(const UIManager& ui) {
    const TowerManager* tm = TowerManager::Instance;
    return shown(ui.mainMenu) || (tm && (shown(tm->buildTowerMenu) || shown(tm->infoTowerMenu))) ||
           shown(ui.defeatPanel) || shown(ui.defeatNewPlayerPanel) || shown(ui.artifactsLoadingNewPanel) ||
           shown(ui.packPanelMain) || ui.isWatchingAd || shown(ui.tournPanel) || ui.isPrestiging ||
           ui.isContinuing || ui.isLoadingChallengeMap || ui.isEndingChallengeMap ||
           shown(ui.challengeMapDefeatPanel) || shown(ui.forceUpdatePanel);
}

// A boost's timer: counts down while it runs, and its icon goes when it runs out.
void stepBoost(float& timer, UiElement* icon, float frameTime) {
    if (timer <= 0) return;
    timer -= frameTime;
    if (timer <= 0) show(icon, false);
}

}  // namespace

void UIManager::update() {
    if (!SceneLoadManager::Instance || !SceneLoadManager::Instance->gameIsLoaded) return;
    const float frameTime = scene().deltaTime();

    // One mode at a time: the first whose delay runs out ends this frame's step.
    if (delayDue(isPrestiging, prestigeTimer, frameTime)) {
        doPrestige();
        return;
    }
    if (delayDue(isContinuing, continueTimer, frameTime)) {
        doContinue();
        return;
    }
    if (delayDue(isLoadingChallengeMap, loadChallengeMapTimer, frameTime)) {
        doChallengeMap();
        return;
    }
    if (delayDue(isEndingChallengeMap, endChallengeMapTimer, frameTime)) {
        reallyEndChallengeMap();
        return;
    }

    gameIsPaused = anyPausingScreenShown(*this);

    updateLeaderboardTimer += frameTime;
    updateTournLeaderboardTimer += frameTime;

    if (Input::backPressed()) {
        if (shown(mainMenu))
            show(mainMenu, false);
        else
            Application::quit();  // the game state's quit hook saves on the way out
    }

    if (!DataManager::Instance || DataManager::Instance->onTutNum < DataManager::tutorialFinished) return;

    const GameManager* game = GameManager::Instance;
    if (videoAdTimer > 0 && game && game->statTimePlayed >= kVideoAdFirstSecond) {
        videoAdTimer -= frameTime;
        if (videoAdTimer <= 0) show(videoAdButton, true);  // the next video-ad offer
    }
    stepBoost(videoAdDmgBoostTimer, videoAdDmgIcon, frameTime);
    stepBoost(videoAdGoldBoostTimer, videoAdGoldIcon, frameTime);
}

}  // namespace hr
