// The server-time check and the timed events that follow the backend's clock: the first dates of
// a new player, offline gold, the daily-play button, and the looks of the challenge-map,
// epic-boss, bounty and tournament buttons. The device clock is never read here.

#include <algorithm>
#include <climits>

#include "core/GameManager.h"
#include "core/LoginManager.h"
#include "core/StatisticsCheck.h"
#include "core/TitleDataValues.h"
#include "platform/Log.h"
#include "platform/Show.h"
#include "platform/backend/BackendClient.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiElement.h"
#include "ui/ModeButtons.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// Highest wave a player must have reached before the challenge map opens; the next two limits do
// the same for the epic boss and the bounty.
constexpr int kChallengeMapWave = 80;
constexpr int kEpicBossWave = 25;
constexpr int kBountyWave = 500;
constexpr int kOfflineGoldSeconds = 300;
constexpr int kNewPlayerLastTournamentDaysAgo = 5;

// Without a LoginManager the game counts as not connected, so checkTimes goes to reconnect instead
// of asking for the time.
bool isConnected() {
    return LoginManager::Instance && LoginManager::Instance->isConnectedPlayfab;
}

void markConnected(bool connected) {
    if (LoginManager::Instance) LoginManager::Instance->isConnectedPlayfab = connected;
}

// Positive when `to` is the later time, negative once it has passed; the buttons rely on that
// sign.
int64_t secondsFromTo(DateTime from, DateTime to) {
    return (to - from).totalSecondsWhole();
}

// Midnight of the day after `now`: the daily resets of the bounty and the tournament.
int64_t secondsToMidnight(DateTime now) {
    // At 23:59:00 this gives 60; at midnight exactly it gives the full 86400, not 0.
    return secondsFromTo(now, now.date().addDays(1));
}

// The start of the next tournament day, from a day that is none: Wednesday from Monday and
// Tuesday, Sunday from Thursday to Saturday.
int64_t secondsToNextTournamentDay(DateTime now) {
    const int weekday = now.dayOfWeek();
    // Weekdays count from Sunday as 0, so on Friday (5) the next day is 7 - 5 = 2 days ahead,
    // counted to that day's midnight.
    const int daysAhead = weekday < GameManager::day2 ? GameManager::day2 - weekday : 7 - weekday;
    return secondsFromTo(now, now.date().addDays(daysAhead));
}

// The first value of a date field, written only where the field holds none.
void fillIfUnset(std::string& field, DateTime value) {
    // Text that does not parse counts as unset too, so a damaged date is replaced here, and later
    // code can read the field as a date.
    if (!parseDateTime(field)) field = formatDateTime(value);
}

void showChallengeMapButton(const GameManager& g, DateTime now) {
    ModeButton& button = ModeButtons::instance().challengeMap;
    // An unreadable date becomes the earliest day, which leaves the map open rather than locked.
    // Readiness compares whole days, so a time of day inside the stored date does not delay it.
    const DateTime next = parseDateTime(g.challengeMapNextDate).value_or(DateTime::minValue());
    if (g.statHighestWave < kChallengeMapWave)
        button.showUnavailable();
    else if (now.date() >= next.date())
        button.showReady();
    else
        button.showWaiting(secondsFromTo(now, next));
}

void showEpicBossButton(const GameManager& g, DateTime now) {
    ModeButton& button = ModeButtons::instance().epicBoss;
    const DateTime next = parseDateTime(g.epicBossNextTime).value_or(DateTime::minValue());
    // Zero or less means the moment has come. Unlike the challenge map, the boss waits for the
    // exact time and not just for the day.
    const int64_t secondsLeft = secondsFromTo(now, next);
    if (g.statHighestWave < kEpicBossWave)
        button.showUnavailable();
    else if (secondsLeft <= 0)
        button.showReady();
    else
        button.showWaiting(secondsLeft);
}

// One free spawn on the first check of every server day, however many days have passed.
void updateBounty(GameManager& g, DateTime now) {
    ModeButton& button = ModeButtons::instance().bounty;
    // Returning here leaves bountyLastDate alone, so the day is not used up while the bounty is
    // still locked.
    if (g.statHighestWave < kBountyWave) {
        g.bountyStatus = 1;
        button.showUnavailable();
        button.showNoticeDot(false);
        return;
    }
    g.bountyStatus = 3;
    const DateTime today = now.date();
    const DateTime lastSpawnDay = parseDateTime(g.bountyLastDate).value_or(DateTime::minValue()).date();
    // Later checks on the same day find the two days equal and add nothing. The date is stored
    // together with the spawn, which keeps the repeated checks from paying twice.
    if (today > lastSpawnDay) {
        g.bountyLastDate = formatDateTime(today);
        g.bountySpawns += 1;
    }
    // Spawns left from earlier days still count, so the countdown appears only when none remain.
    if (g.bountySpawns < 1) {
        button.showCounting(secondsToMidnight(now));
        button.showNoticeDot(false);
    } else {
        button.showReady();
        button.showNoticeDot(true);
    }
}

// Used on a tournament day whose announced date does not fit, and when the title data cannot be
// fetched.
void showTournamentUnavailable(GameManager& g) {
    ModeButton& button = ModeButtons::instance().tournament;
    button.showUnavailable();
    button.showNoticeDot(false);
    g.tournActive = false;
    g.tournStatus = 4;
}

// The announced day is compared with today as it was read, time of day included: a tournament
// date that is not a midnight value never matches a day.
void updateTournament(GameManager& g, DateTime now) {
    ModeButton& button = ModeButtons::instance().tournament;
    // Only the day of the last joining matters, so its time is cut off; the announced date keeps
    // its time for the comparison with today.
    const DateTime lastJoined = parseDateTime(g.tournLastDate).value_or(DateTime::minValue()).date();
    const DateTime announced = parseDateTime(g.tournOnDate).value_or(DateTime::minValue());
    const DateTime today = now.date();
    const int weekday = today.dayOfWeek();
    if (weekday == GameManager::day1 || weekday == GameManager::day2) {
        // Not joined yet: the last joined day lies before the announced one, so joining is offered
        // with status 1.
        if (lastJoined < announced.date() && today == announced) {
            button.showReady();
            button.showNoticeDot(true);
            g.tournActive = false;
            g.tournStatus = 1;
        } else if (lastJoined == announced.date() && today == announced) {
            // Already joined today: status 2, with the countdown running to midnight, when the
            // tournament day ends.
            button.showRunning(secondsToMidnight(now));
            button.showNoticeDot(false);
            g.tournActive = true;
            g.tournStatus = 2;
        } else {
            showTournamentUnavailable(g);
        }
        return;
    }
    g.tournActive = false;
    // Between tournament days a reward is offered only if the player joined the announced
    // tournament and has not claimed it; everyone else sees the wait for the next one.
    if (g.tournClaimedReward || lastJoined != announced.date()) {
        button.showWaiting(secondsToNextTournamentDay(now));
        button.showNoticeDot(false);
        g.tournStatus = 4;
    } else {
        button.showClaim();
        button.showNoticeDot(true);
        g.tournStatus = 3;
    }
}

void onTitleData(GameManager& g, const TitleDataValues& data) {
    // A missing or unreadable entry leaves the stored value as it was. The date has to be stored
    // before updateTournament compares it with today.
    if (auto date = data.text("TournamentDate")) g.tournOnDate = *date;
    if (auto type = data.integer("TournamentType")) g.tournOnType = *type;
    if (auto version = data.integer("OnVersionNum"); version && *version > 2) Log::error("拒绝强制更新");
    const DateTime now = g.currTime;
    updateBounty(g, now);
    updateTournament(g, now);
}

void onServerTime(GameManager& g, DateTime serverTime) {
    markConnected(true);
    // Set before the title data is requested, because onTitleData takes its time from this field.
    g.currTime = serverTime;
    const DateTime now = serverTime;
    Log::info("server time: " + formatDateTime(now));

    const DateTime today = now.date();
    // These defaults must come before the reads below: lastPlayTime is dereferenced without a
    // check. Starting it at now makes a new player's offline time 0, so no gold is paid.
    fillIfUnset(g.lastPlayTime, now);
    fillIfUnset(g.dailyPlayNextTime, today.addDays(1));
    fillIfUnset(g.epicBossNextTime, now);
    // Both fields are set together: with the reward marked as claimed, a new player is not offered
    // one for a tournament never joined.
    if (!parseDateTime(g.tournLastDate)) {
        g.tournLastDate = formatDateTime(today.addDays(-kNewPlayerLastTournamentDaysAgo));
        g.tournClaimedReward = true;
    }
    fillIfUnset(g.challengeMapNextDate, today);
    // Yesterday, so that today already counts as a new day and the first bounty spawn can be given
    // at once.
    fillIfUnset(g.bountyLastDate, today.addDays(-1));
    fillIfUnset(g.lastGiftDate, today.addDays(-1));

    if (g.bountyCurrHp <= 0) g.getNewBounty();

    // Checks come every 20 seconds while connected, so only a real gap between two of them pays.
    const int64_t offline = secondsFromTo(*parseDateTime(g.lastPlayTime), now);
    Log::info("offline time = " + formatNumber(static_cast<double>(offline), NumberForm::N0));
    UIManager* ui = UIManager::Instance;
    // A gap of 299 seconds pays nothing, one of 300 is passed on in full. The cap keeps a very
    // long gap within int.
    if (offline >= kOfflineGoldSeconds && ui)
        ui->doOfflineGold(static_cast<int>(std::min<int64_t>(offline, INT_MAX)));
    // Moved forward only after the gap was measured, so the next check starts from here and does
    // not count the same time again.
    g.lastPlayTime = formatDateTime(now);

    const DateTime dailyPlayNext = parseDateTime(g.dailyPlayNextTime).value_or(DateTime::minValue());
    if (ui && now >= dailyPlayNext) show(ui->dailyPlayButton, true);

    // These two need only the record and the server time; the bounty and the tournament wait for
    // the title data below.
    showChallengeMapButton(g, now);
    showEpicBossButton(g, now);

    BackendClient* client = BackendClient::Instance;
    if (!client) return;
    client->GetTitleData(
        {},
        [](const GetTitleDataResult& result) {
            // The answer can arrive after the scene has changed, so the manager is looked up again
            // instead of being captured.
            if (GameManager::Instance) onTitleData(*GameManager::Instance, TitleDataValues(result.Data));
        },
        [](const BackendError& error) {
            Log::error("error getting tournament data");
            Log::error(error.report());
            if (GameManager::Instance) showTournamentUnavailable(*GameManager::Instance);
        });
}

// The buttons are switched off after the login is started; the looks of the modes return with a
// later server time.
void reconnect() {
    if (LoginManager::Instance) LoginManager::Instance->loginToPlayFab();
    if (GameManager::Instance) GameManager::Instance->notConnectedUiAdjustments();
}

}  // namespace

void GameManager::checkTimes() {
    // Checked before any request: implausible statistics end the check here, with no login attempt
    // and no server time.
    if (!statisticsArePlausible(*this)) {
        isAutoBanned = true;
        markConnected(false);
        notConnectedUiAdjustments();
        return;
    }
    BackendClient* client = BackendClient::Instance;
    if (!isConnected() || !client) {
        Log::info("not connected to server... reconnecting...");
        // No time is asked for in this call; a later checkTimes does that once the login has
        // connected.
        reconnect();
        return;
    }
    client->GetTime(
        {},
        [](const GetTimeResult& result) {
            if (GameManager::Instance) onServerTime(*GameManager::Instance, result.Time);
        },
        [](const BackendError& error) {
            Log::error("failed to get server time... reconnecting...");
            Log::error(error.report());
            // Cleared before the new login, so checks made meanwhile do not ask for the time on a
            // lost connection.
            markConnected(false);
            reconnect();
        });
}

void GameManager::notConnectedUiAdjustments() {
    if (UIManager::Instance) show(UIManager::Instance->dailyPlayButton, false);
    ModeButtons& buttons = ModeButtons::instance();
    for (ModeButton* button :
         {&buttons.challengeMap, &buttons.epicBoss, &buttons.tournament, &buttons.bounty}) {
        button->showUnavailable();
        button->showNoticeDot(false);
    }
    // Neither value is one the online checks above set (tournament 1 to 4, bounty 1 and 3), so
    // being offline stays distinct from a locked or waiting event.
    tournStatus = 5;
    bountyStatus = 4;
}

}  // namespace hr
