#pragma once
// The events of a headless run, told as they happen: each daily reward, each special mode played
// and what it paid, tournaments and gifts, and the server-time checks answered.
// Watched from the game's state after every frame, so that whatever plays them (the auto-player
// or a script) shows up here.

#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace hr {

class HeadlessEvents {
  public:
    // Compares the game with the last frame's; the lines carry the server's time once it is known.
    void observe(double simulatedSeconds);
    // Tells what is still gathered (the last day's orc hordes); call once the run is over.
    void finish();

    const std::vector<std::string>& lines() const { return lines_; }
    int dailyRewards() const { return dailyRewards_; }
    int modesPlayed() const { return modesPlayed_; }
    int timeChecksAnswered() const { return timeChecks_; }

  private:
    struct Snapshot {
        bool seen = false;
        DateTime serverTime;
        bool dailyOpen = false;
        int dailyStreak = 0;
        std::string dailyPlayNextTime;
        int gold = 0, bps = 0, gems = 0, orbs = 0, keys = 0;
        bool challengeMap = false;
        int challengeKills = 0;
        std::string epicBossNextTime;
        int epicBossesKilled = 0;
        int epicChestsPaid = 0;
        bool bountySpawned = false;
        bool orcHorde = false;
        int orcHordeKills = 0;
        int bossRush = 0;
        std::string tournLastDate;
        bool tournClaimed = false;
        std::string lastGiftDate;
    };
    // Fills `s` in place: a frame's snapshot reuses the texts' memory of the one before.
    static void take(Snapshot& s);
    void add(double simulatedSeconds, const std::string& what);

    Snapshot last_;
    Snapshot now_;
    int orcHordeKillsAtStart_ = 0;
    // The orc hordes come every twenty minutes: they are told as one line a day, not two a horde.
    struct OrcHordeDay {
        int played = 0;
        int kills = 0;
        double lastEnded = 0;
        std::string day;  // the server's date (or the played day offline) they belong to
    } orcHordes_;
    void flushOrcHordes();
    std::vector<std::string> lines_;
    int dailyRewards_ = 0;
    int modesPlayed_ = 0;
    int timeChecks_ = 0;
};

}  // namespace hr
