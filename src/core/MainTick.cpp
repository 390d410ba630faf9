// The game state's clocks, run once per frame in the game scene: played time and what hangs on
// it, the periodic server contacts, the orc-horde clock, the power spells in game time and the
// skill bar; and the quit hook.

#include <array>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Gold.h"
#include "core/LoginManager.h"
#include "core/SceneLoadManager.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PreferencesStore.h"
#include "platform/text/DurationText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr float kServerTimePeriod = 20;
constexpr float kStatisticsPeriod = 60;
constexpr float kTournamentScorePeriod = 30;
constexpr float kPlayTimeTick = 1;
// Seconds of play that reach each rung of the played-time achievement; higher rungs need none.
constexpr std::array<int, 7> kPlayedTimeRungs{3600, 21600, 43200, 86400, 172800, 259200, 345600};
// The hero-pack offers close once this many seconds have been played.
constexpr int kStarterPackLastSecond = 10799;
constexpr int kProPackLastSecond = 28799;
constexpr int kEpicPackLastSecond = 86399;
constexpr int kPlayedTimeMission = 1;
constexpr int kFirstMediumMission = 4;


// Adds `frameTime` to `timer`; true (and the timer back at 0) once it has reached `period`.
bool clockDue(float& timer, float frameTime, float period) {
    timer += frameTime;
    if (timer < period) return false;
    timer = 0;
    return true;
}

bool isConnected() {
    return LoginManager::Instance && LoginManager::Instance->isConnectedPlayfab;
}

int tutorialStep() {
    return DataManager::Instance ? DataManager::Instance->onTutNum : DataManager::tutorialFinished;
}

void showOrcHordeClock(UIManager& ui, Color iconColor, Color textColor, std::string text) {
    if (ui.orcHordeImage) ui.orcHordeImage->color = iconColor;
    if (ui.orcHordeText) {
        ui.orcHordeText->color = textColor;
        ui.orcHordeText->text = std::move(text);
    }
}

// The fill of a spell's clock: the part of its full length still to run.
float fillOf(float left, float full) {
    return full > 0 ? left / full : 1.0f;
}

}  // namespace

void GameManager::awake() {
    SendMsgAndroidUtil::LoadScene("GameScene");
}

void GameManager::update() {
    if (!SceneLoadManager::Instance || !SceneLoadManager::Instance->gameIsLoaded) return;
    resGold = capGold(resGold);
    const float frameTime = scene().deltaTime();
    const float gameSpeed = settings2xSpeed;

    if (isConnected()) {
        if (clockDue(timeCheckTimer, frameTime, kServerTimePeriod)) checkTimes();
        if (clockDue(updateLeaderboardsTimer, frameTime, kStatisticsPeriod)) updateLeaderboards();
        if (tournActive && clockDue(updateTournLeaderboardsTimer, frameTime, kTournamentScorePeriod))
            updateTournLeaderboards();
    }

    UIManager* ui = UIManager::Instance;
    if (clockDue(timePlayedTimer, frameTime, kPlayTimeTick)) {
        statTimePlayed += 1;
        statCurrRunTime += 1;

        const int rungSeconds = achLvl0 >= 0 && achLvl0 < static_cast<int>(kPlayedTimeRungs.size())
                                    ? kPlayedTimeRungs[static_cast<size_t>(achLvl0)]
                                    : 0;
        if (statTimePlayed >= rungSeconds) checkMissionCompletion();  // the achievement notice may light up

        if (iap2xSpeedTemp > 0) {
            iap2xSpeedTemp -= 1;
            if (iap2xSpeedTemp == 0) {
                if (!iap2xGameSpeed) settings2xSpeed = normalGameSpeed;
                if (ui) show(ui->videoAdSpeedIcon, false);
            }
        }

        if (ui) {
            if (statTimePlayed > kStarterPackLastSecond) show(ui->packStarterButton, false);
            if (statTimePlayed > kProPackLastSecond) show(ui->packProButton, false);
            if (statTimePlayed > kEpicPackLastSecond) show(ui->packEpicButton, false);
        }

        if (m4Num == kPlayedTimeMission || m5Num == kPlayedTimeMission || m6Num == kPlayedTimeMission) {
            advanceMission(kFirstMediumMission, kPlayedTimeMission);
            checkMissionCompletion();
        }

        if (ui && !ui->gameIsPaused && tutorialStep() >= DataManager::tutorialFinished) {
            if (orcHordeActiveTime >= 1) {
                orcHordeActiveTime -= 1;
                showOrcHordeClock(*ui, UIManager::colorWhite, UIManager::colorGreen,
                                  formatNumber(orcHordeActiveTime, NumberForm::N0) + "s");
            } else if (orcHordeNextTime >= 1) {
                orcHordeNextTime -= 1;
                showOrcHordeClock(*ui, UIManager::colorWhiteFaded, UIManager::colorWhite,
                                  formatMinutesSeconds(TimeSpan::fromSeconds(orcHordeNextTime)));
            } else {
                showOrcHordeClock(*ui, UIManager::colorWhite, UIManager::colorYellow, "开始!");
            }
        }
    }

    // Everything below runs in game time and stands still while the game is paused.
    if (ui && (ui->gameIsPaused || shown(ui->defeatPanel))) return;

    // A spell's cooldown starts only once its effect is over.
    const float gameTime = frameTime * gameSpeed;
    const std::array<std::pair<float*, float*>, 8> spells{{{&skillActive1, &skillCooldown1},
                                                           {&skillActive2, &skillCooldown2},
                                                           {&skillActive3, &skillCooldown3},
                                                           {&skillActive4, &skillCooldown4},
                                                           {&skillActive5, &skillCooldown5},
                                                           {&skillActive6, &skillCooldown6},
                                                           {&skillActive7, &skillCooldown7},
                                                           {&skillActive8, &skillCooldown8}}};
    for (auto [active, cooldown] : spells) {
        if (*active > 0)
            *active -= gameTime;
        else if (*cooldown > 0)
            *cooldown -= gameTime;
    }

    if (!ui) return;
    const std::array<int, 4> equipped{useSkillNum1, useSkillNum2, useSkillNum3, useSkillNum4};
    for (size_t button = 0; button < equipped.size(); ++button) {
        const int spell = equipped[button];
        if (spell <= 0) continue;
        UiButton* skillButton = ui->skillButtons[button];
        UiImage* activeFill = ui->skillActiveFills[button];
        UiImage* cooldownFill = ui->skillCooldownFills[button];
        UiText* timeText = ui->skillTimeTexts[button];
        const float active = getCurrSkillActiveTime(spell);
        const float cooldown = getCurrSkillCooldownTime(spell);
        const bool ready = active <= 0 && cooldown <= 0;
        if (skillButton) skillButton->interactable = ready;
        show(activeFill, active > 0);
        show(cooldownFill, !ready && active <= 0);
        show(timeText, !ready);
        if (active > 0) {
            if (activeFill) activeFill->fillAmount = fillOf(active, getMaxSkillActiveTime(spell));
            if (timeText) timeText->text = formatNumber(active, NumberForm::F0);
        } else if (cooldown > 0) {
            if (cooldownFill) cooldownFill->fillAmount = fillOf(cooldown, getMaxSkillCooldownTime(spell));
            if (timeText) timeText->text = formatNumber(cooldown, NumberForm::F0);
        }
    }
}

void GameManager::onApplicationQuit() {
    if (DataManager::Instance) DataManager::Instance->saveData(true);
    // The host may end the process as soon as it hears the game exits: the save goes to disk first.
    if (PreferencesStore::Instance) PreferencesStore::Instance->flush();
    SendMsgAndroidUtil::ClickExitGameBtn();
}

}  // namespace hr
