/*
 * Turns the state of the running game into a log of text lines by comparing one frame's figures
 * with the next. observe() takes a snapshot, swaps it with the previous one and looks for figures
 * that changed; a change that means something becomes a time-stamped line, and some changes also
 * raise a counter. Orc hordes are gathered by day instead and written when a horde ends on another
 * day or when finish() is called. The calls must therefore come in order: observe() after each
 * frame, then finish(), then the reading of the lines.
 */
#include "app/HeadlessEvents.h"

#include <cstdio>

#include "combat/EnemyManager.h"
#include "combat/GoldDrop.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiElement.h"
#include "rewards/RewardAmounts.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

std::string n0(int value) {
    return formatNumber(value, NumberForm::N0);
}

// Null while there is no UI, no huge chest object or no GoldDrop on it, so callers test the result
// before reading a payout.
const GoldDrop* epicBossChest() {
    const UIManager* ui = UIManager::Instance;
    return ui && ui->chestDropHuge ? ui->chestDropHuge->getComponent<GoldDrop>() : nullptr;
}

}  // namespace

// Without both managers only `seen` is written and the other fields keep what the reused snapshot
// held before, so a caller must check `seen` first.
void HeadlessEvents::take(Snapshot& s) {
    const GameManager* g = GameManager::Instance;
    const UIManager* ui = UIManager::Instance;
    s.seen = g && ui;
    if (!s.seen) return;
    s.serverTime = g->currTime;
    s.dailyOpen = ui->dailyPlayButton && ui->dailyPlayButton->activeSelf();
    s.dailyStreak = g->dailyPlayConsecDays;
    s.dailyPlayNextTime = g->dailyPlayNextTime;
    s.gold = g->resGold;
    s.bps = g->resBps;
    s.gems = g->resGems;
    s.orbs = g->resOrbs;
    s.keys = g->resSps;
    s.challengeMap = ui->isPlayingChallengeMap;
    s.challengeKills = EnemyManager::Instance ? EnemyManager::Instance->challengeKills : 0;
    s.epicBossNextTime = g->epicBossNextTime;
    s.epicBossesKilled = g->statEpicBossesKilled;
    if (const GoldDrop* chest = epicBossChest()) s.epicChestsPaid = chest->payouts;
    s.bountySpawned = g->bountyIsSpawned;
    s.orcHorde = g->orcHordeActiveTime > 0;
    s.orcHordeKills = g->statOrcHordeKills;
    s.bossRush = ui->bossRushActive;
    s.tournLastDate = g->tournLastDate;
    s.tournClaimed = g->tournClaimedReward;
    s.lastGiftDate = g->lastGiftDate;
}

// The stamp comes from last_, which observe() has already swapped to the current frame. Until a
// server time is known, the played time is used: 93784 seconds give "26:03:04 played", the hours
// running on past 24.
void HeadlessEvents::add(double simulatedSeconds, const std::string& what) {
    char when[64];
    if (last_.serverTime != DateTime::minValue()) {
        std::snprintf(when, sizeof when, "%s UTC", formatDateTime(last_.serverTime).substr(0, 16).c_str());
    } else {
        const long long s = static_cast<long long>(simulatedSeconds);
        std::snprintf(when, sizeof when, "%lld:%02lld:%02lld played", s / 3600, s / 60 % 60, s % 60);
    }
    lines_.push_back(std::string(when) + "  " + what);
}

// A frame without the managers returns before the swap, so the last good snapshot stays the one to
// compare with. The first good frame is compared with itself and so yields no events, whatever
// state the game starts in.
void HeadlessEvents::observe(double t) {
    take(now_);
    if (!now_.seen) return;
    if (!last_.seen) last_ = now_;
    std::swap(last_, now_);  // last_ is this frame from here on, now_ the frame before
    const Snapshot& now = last_;
    const Snapshot& before = now_;
    // These are the changes over one whole frame, so gold or gems earned elsewhere in the same
    // frame are included.
    const int gold = now.gold - before.gold, gems = now.gems - before.gems;

    if (now.serverTime != before.serverTime) ++timeChecks_;
    if (now.dailyOpen && !before.dailyOpen) add(t, "daily reward open");
    // A collected reward moves the next one to the following day (a streak that was broken
    // starts again, so the streak itself need not grow); the streak paid is the one before the
    // collection added its day.
    if (now.dailyPlayNextTime != before.dailyPlayNextTime && !before.dailyPlayNextTime.empty()) {
        // The amounts are worked out again from the streak, not measured. If the streak reads 5
        // after the collection, the reward told is the one for 4.
        ++dailyRewards_;
        const int streak = now.dailyStreak - 1;
        const DailyPlayAmounts paid = dailyPlayRewardFor(*GameManager::Instance, streak);
        add(t, "daily reward collected: streak " + n0(streak) + ", +" + n0(paid.gold) + " gold, +" +
                   n0(paid.blueprints) + " blueprints, +" + n0(paid.gems) + " gems");
    }
    if (before.challengeMap && !now.challengeMap) {
        ++modesPlayed_;
        add(t, "challenge map played: " + n0(before.challengeKills) + " kills, +" +
                   n0(now.orbs - before.orbs) + " magic orbs");
    }
    if (now.epicBossNextTime != before.epicBossNextTime && !before.epicBossNextTime.empty()) {
        // An empty earlier time means it was being set for the first time, which is not a
        // summoning.
        ++modesPlayed_;
        add(t, "epic boss summoned");
    }
    if (now.epicBossesKilled > before.epicBossesKilled)
        add(t, "epic boss killed (" + n0(now.epicBossesKilled) + " in all)");
    // Its chest pays once its animation is over.
    if (now.epicChestsPaid > before.epicChestsPaid && epicBossChest()) {
        // The payout is read from the chest itself, since the snapshot holds just the number of
        // payouts.
        const GoldDrop::Payout& p = epicBossChest()->lastPayout;
        add(t, "epic boss chest: +" + n0(p.gold) + " gold, +" + n0(p.blueprints) + " blueprints, +" + n0(p.gems) +
                   " gems");
    }
    if (now.bountySpawned && !before.bountySpawned) {
        ++modesPlayed_;
        add(t, "bounty boss spawned");
    }
    if (before.bountySpawned && !now.bountySpawned)
        add(t, now.keys > before.keys
                   ? "bounty boss killed: +" + n0(now.keys - before.keys) + " skill-tree keys"
                   : std::string("bounty boss got away"));
    if (now.orcHorde && !before.orcHorde) {
        ++modesPlayed_;
        // The count is taken from the frame before, so that kills made in the horde's first frame
        // belong to it.
        orcHordeKillsAtStart_ = before.orcHordeKills;
    }
    if (before.orcHorde && !now.orcHorde) {
        const std::string day = now.serverTime == DateTime::minValue()
                                    ? "day " + std::to_string(static_cast<long long>(t) / 86400)
                                    : formatDateTime(now.serverTime).substr(0, 10);
        // The flush must come before the new day is stored, because it writes the old day's name
        // and then clears the totals. Offline, a horde ending at 100000 seconds falls on "day 1".
        if (day != orcHordes_.day) flushOrcHordes();
        orcHordes_.day = day;
        orcHordes_.played += 1;
        orcHordes_.kills += now.orcHordeKills - orcHordeKillsAtStart_;
        orcHordes_.lastEnded = t;
    }
    // A change from one non-zero setting to another counts as a new mode played; switching off is
    // not told.
    if (now.bossRush != before.bossRush && now.bossRush > 0) {
        ++modesPlayed_;
        add(t, "boss rush on, " + n0(now.bossRush) + " waves at a time");
    }
    if (now.tournLastDate != before.tournLastDate && !before.tournLastDate.empty())
        add(t, "tournament joined");
    if (now.tournClaimed && !before.tournClaimed && !before.tournLastDate.empty())
        add(t, "tournament reward claimed");
    if (now.lastGiftDate != before.lastGiftDate && !before.lastGiftDate.empty())
        add(t, "gift claimed: +" + n0(gold) + " gold, +" + n0(gems) + " gems");
}

void HeadlessEvents::flushOrcHordes() {
    // Nothing gathered means no line, which also covers the very first horde and a second call.
    if (orcHordes_.played == 0) return;
    add(orcHordes_.lastEnded, "orc hordes on " + orcHordes_.day + ": " + n0(orcHordes_.played) + " played, " +
                                  n0(orcHordes_.kills) + " kills");
    orcHordes_ = {};
}

void HeadlessEvents::finish() { flushOrcHordes(); }

}  // namespace hr
