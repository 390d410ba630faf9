// Closing a wave: rewards, statistics, the next wave number and its enemy health.

#include "combat/EnemyManager.h"
#include "combat/WaveHealth.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
constexpr int kLastWave = 20000;
}  // namespace

double GameManager::calcNewEnemyHp(double startHp, int startWave, int endWave) const {
    return sumWaveHp(startHp, startWave, endWave);
}

// onWaveNum holds the wave just finished until the loop near the end, so records, missions,
// rewards and scores must be settled before it. Without a UI or enemy manager the panels or the
// spawn are skipped, but the counters still advance.
void GameManager::completedWave() {
    UIManager* ui = UIManager::Instance;
    EnemyManager* enemies = EnemyManager::Instance;

    statTotalWaves += 1;
    leadTotalWaves += 1;

    // The limits are play time in seconds, one short of 3, 8 and 24 hours.
    if (onWaveNum == 15 && ui) {
        if (!iapStarterPack && statTimePlayed <= 10799) show(ui->packStarterButton, true);
        if (!iapProPack && statTimePlayed <= 28799) show(ui->packProButton, true);
        if (!iapEpicPack && statTimePlayed <= 86399) show(ui->packEpicButton, true);
    }

    // The reach-a-wave mission keeps the best wave completed.
    for (auto [num, curr] : {std::pair{&m7Num, &m7CurrVal}, {&m8Num, &m8CurrVal}, {&m9Num, &m9CurrVal}})
        if (*num == 3) {
            if (onWaveNum > *curr) *curr = onWaveNum;
            break;
        }

    // Overwritten even by a lower wave, unlike statHighestWave below.
    leadHighestWave = onWaveNum;

    if (statHighestWave < onWaveNum) {
        statHighestWave = onWaveNum;
        // An epicBossHp still equal to 35 times the old record's base health moves up to the new
        // one; any other value is kept. The test needs the old baseHpAtHighestWave, so it must run
        // before the next line replaces it.
        if (epicBossHp == 35.0 * baseHpAtHighestWave) epicBossHp = 35.0 * baseEnemyHp;
        baseHpAtHighestWave = baseEnemyHp;
        int reward = 1 + cardWaveScrolls1 + 2 * cardWaveScrolls2 + 3 * cardWaveScrolls3 + 4 * cardWaveScrolls4 +
                     5 * cardWaveScrolls5;
        resBps += reward;
        statBpsEarned += reward;
        if (ui) {
            ui->updateResourcePanel();
            ui->highestWavePanelText = "+" + std::to_string(reward);
            show(ui->highestWavePanel, true);
        }
    }

    if (tournActive) {
        if (tournOnType == 2) tournScore += 1;
        if (tournOnType == 1) {
            // The wave dominates and a shorter run breaks ties: wave 30 with a run time of 3600
            // scores 3000000 − 3600 + 86400 = 3082800.
            int score = onWaveNum * 100000 - statCurrRunTime + 86400;
            if (score > tournScore) tournScore = score;
        }
    }
    checkMissionCompletion();

    // Completing this wave spawns again with the wave number and enemy health unchanged, and
    // returns before the save below.
    if (onWaveNum == kLastWave) {
        if (enemies) enemies->spawnNewWave();
        return;
    }

    const int rush = ui ? ui->bossRushActive : 0;
    if (onWaveNum % 50 == 0 && rush == 0 && ui) show(ui->wave50MilestonePanel, true);
    if (ui) ui->checkForNewArtifact();

    // A boss rush jumps to the next multiple of rush: with 10, wave 23 takes 7 steps to 30, and
    // wave 30 takes 10 to 40. Skipped waves still add their health, so the total matches playing
    // them one by one.
    int steps = rush >= 1 ? rush - onWaveNum % rush : 1;
    for (int i = 0; i < steps; ++i) {
        onWaveNum += 1;
        baseEnemyHp += waveHpIncrement(onWaveNum);
    }
    waveAttempted = false;
    movedTower = false;

    if (onWaveNum > 600 && !hasShowedHardPanel) {
        hasShowedHardPanel = true;
        if (ui) show(ui->hardModePanel, true);
    }
    if (onWaveNum > 2500 && !hasShowedChalPanel) {
        hasShowedChalPanel = true;
        if (ui) show(ui->chalModePanel, true);
    }

    if (ui) ui->updateBossRushButton();
    if (enemies) enemies->spawnNewWave();
    if (ui) ui->updateWavePanel();
    if (DataManager::Instance) DataManager::Instance->saveData(false);
}

}  // namespace hr
