#pragma once
// The game-state record: every lasting fact about the player's progress, plus the clocks and
// flags that live only while the game runs. Every subsystem reads and writes these fields
// directly through GameManager::Instance.

#include <span>
#include <string>

#include "core/GameManagerFields.h"
#include "platform/DateTime.h"
#include "platform/json/RecordFields.h"
#include "platform/scene/Component.h"

namespace hr {

class GameManager : public Component {
public:
    static inline GameManager* Instance = nullptr;

    // Tournaments run on these days of the week (Sunday = 0).
    static constexpr int day1 = 0;
    static constexpr int day2 = 3;

#define HR_DECLARE_FIELD(type, name, initial) type name = initial;
    HR_GAME_MANAGER_FIELDS(HR_DECLARE_FIELD)
#undef HR_DECLARE_FIELD

    // ---- Runtime fields: not saved, start from these values at every launch ----
    int bountyStatus = 0;        // 0 unknown, 1 locked, 3 open, 4 no server connection
    bool bountyIsSpawned = false;
    bool tournActive = false;
    std::string tournOnDate;     // date of the current or next tournament, from title data
    int tournOnType = 0;         // 1 highest wave, 2 total waves, 3 enemies killed
    int tournStatus = 0;         // 0 unknown, 1 can join, 2 joined, 3 reward ready, 4 nothing, 5 offline
    int orcHordeActiveTime = 0;  // seconds left of a running orc horde
    float skillActive1 = 0, skillActive2 = 0, skillActive3 = 0, skillActive4 = 0;
    float skillActive5 = 0, skillActive6 = 0, skillActive7 = 0, skillActive8 = 0;
    DateTime currTime;           // server time of the last successful time check
    float timePlayedTimer = 0;
    float timeCheckTimer = 0;
    float updateLeaderboardsTimer = 60;  // so that the first connected frame uploads
    float updateTournLeaderboardsTimer = 0;

    GameManager();
    ~GameManager() override;

    // The persistent fields, in declaration order.
    static std::span<const RecordField<GameManager>> persistentFields();

    // The record as one JSON object, keys in declaration order.
    std::string saveData() const;
    // Overwrites the fields whose keys `text` holds. Empty text changes nothing; text that is not
    // a JSON object or holds a value of the wrong type changes nothing and logs an error.
    bool loadData(std::string_view text);

    // ---- Waves ----
    // Closes the current wave: rewards, statistics, the next wave number and its health.
    void completedWave();
    // `startHp` plus the health increment of every wave from `startWave` to `endWave`.
    double calcNewEnemyHp(double startHp, int startWave, int endWave) const;

    // ---- Epic boss and bounty ----
    double calcEpicBossMaxHp() const;
    void getNewBounty();
    std::string getBountyName() const;
    int getBountySkill() const;
    std::string getBountySkillText() const;

    // ---- Missions and achievements ----
    // Lights the mission and achievement notices when something can be claimed.
    void checkMissionCompletion();
    // Adds one to the first mission slot of slots [firstSlot, firstSlot + 2] holding `kind`.
    void advanceMission(int firstSlot, int kind, int amount = 1);

    // ---- Main tick (MainTick.cpp) ----
    static constexpr float normalGameSpeed = 1.15f;
    // Tells the host that the game scene is up.
    void awake() override;
    // The game state's frame step: played time, the periodic server contacts, the spell and
    // orc-horde clocks and the skill bar. Nothing runs before the save record is applied.
    void update() override;
    // The application is quitting: a forced save, then the host is told that the game exits.
    void onApplicationQuit();

    // ---- Server contacts the main tick and the scene load start ----
    void checkTimes();               // server time and the timed events
    // The features that need the backend's clock switched off: no connection.
    void notConnectedUiAdjustments();
    // The gift button: the title data's gift, when it is this player's and dated today.
    void clickedGiftReward();
    void updateLeaderboards();       // the statistics upload
    void updateTournLeaderboards();  // the tournament score upload

    // ---- Power spells 1 to 8 (any other number gives 0) ----
    float getCurrSkillActiveTime(int skillNum) const;
    float getMaxSkillActiveTime(int skillNum) const;
    float getCurrSkillCooldownTime(int skillNum) const;
    float getMaxSkillCooldownTime(int skillNum) const;
};

}  // namespace hr
