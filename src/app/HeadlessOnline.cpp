/*
 * Runs the game's own backend beside a headless game and keeps the two in step. The constructor
 * makes a scratch folder, a hand-set clock and the backend, in that order; joinGame() then starts
 * the login, and afterFrame() moves the clock and waits for the backend's answers before the next
 * frame is played. The same call refreshes the title data on a new server day and sends one gift
 * once the player is connected. The browser build compiles the class too, but there its
 * constructor throws. The printing function at the end puts the run's events and the backend's
 * figures into the summary.
 */
#include "app/HeadlessOnline.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/HeadlessEvents.h"
#include "app/OnlineSetup.h"
#include "core/GameManager.h"
#include "core/LoginManager.h"
#include "core/StatisticsCheck.h"
#include "platform/Log.h"
#include "platform/backend/BackendClient.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#ifndef __EMSCRIPTEN__
#include "server/AdminCommand.h"
#include "server/EmbeddedServer.h"
#include "server/ServerTime.h"
#endif

namespace hr {

namespace {

constexpr int kGiftGold = 5000;
constexpr auto kLongestAnswer = std::chrono::seconds(5);  // of the wall clock, then the run goes on
constexpr int kGiftGems = 25;

// Day numbers are only compared and subtracted here, so two times on the same date give the same
// number whatever the hour.
int64_t dayNumber(DateTime t) {
    return t.date().secondsSinceEpoch() / 86400;
}

#ifndef __EMSCRIPTEN__
std::filesystem::path makeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "heroes-road-online-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so `pattern` holds the real
    // path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder for the game's own backend");
    return pattern;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
struct HeadlessOnline::Clock {
    void set(int64_t) {}
    int64_t unixMillis() const { return 0; }
};

HeadlessOnline::HeadlessOnline(DateTime start) : start_(start) {
    throw std::runtime_error("the browser build has no backend of its own");
}
#else
struct HeadlessOnline::Clock : server::ManualServerClock {
    using ManualServerClock::ManualServerClock;
};

// The members are built in the order the class declares them, so the folder and the clock exist
// before the backend starts. The clock counts in milliseconds, hence the factor of 1000.
HeadlessOnline::HeadlessOnline(DateTime start)
    : start_(start),
      dataDir_(makeScratchFolder()),
      clock_(std::make_unique<Clock>(start.unixSeconds() * 1000)) {
    online_ = std::make_unique<OnlineSetup>(OnlineOptions{dataDir_});
    if (online_->backend() != OnlineSetup::Backend::Embedded) {
        // The destructor does not run when a constructor throws, so the folder is removed here,
        // after the backend has let go of it.
        online_.reset();
        std::filesystem::remove_all(dataDir_);
        throw std::runtime_error("the game's own backend did not start");
    }
    lastDay_ = dayNumber(start);
}
#endif

// The order matters: outstanding calls are finished, the backend goes while its clock still
// exists, and the folder is deleted last. The error code form of remove_all reports a failed
// deletion without throwing out of the destructor.
HeadlessOnline::~HeadlessOnline() {
    if (online_) online_->finish();
    online_.reset();
    clock_.reset();
    std::error_code ignored;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
}

void HeadlessOnline::joinGame(Scene& scene) {
    auto* login = scene.createObject("Login Manager")->addComponent<LoginManager>();
    // The settings must be in place before the login starts, as they point the game at this
    // backend.
    login->settings = online_->loginSettings();
    login->loginToPlayFab();
}

void HeadlessOnline::afterFrame(double simulatedSeconds) {
    // The time is worked out from the start each frame, not added up, so rounding does not build
    // up: at 30 frames a second the clock reads 33, 67 and 100 ms after the start.
    clock_->set(start_.unixSeconds() * 1000 + std::llround(simulatedSeconds * 1000));
    // A backend on this machine answers in a fraction of a frame: every call is answered (and
    // the calls its answer makes) before the next frame, so that no answer comes simulated
    // seconds late and the run plays the same way however busy the machine is.
    BackendClient& client = online_->client();
    client.poll();
    noteConnection();
    const auto giveUp = std::chrono::steady_clock::now() + kLongestAnswer;
    while (client.callsInFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        client.poll();
        // The connection is looked at after each poll, so that a loss and a new login within one
        // frame are both counted.
        noteConnection();
    }
    const int64_t day = dayNumber(now());
    if (day != lastDay_) {
        lastDay_ = day;
#ifndef __EMSCRIPTEN__
        if (auto* backend = online_->embeddedBackend()) backend->keepTitleDataCurrentNow();
#endif
    }
    // An operator's gift for the player's first day online, which the auto-player claims.
    if (!giftSent_ && LoginManager::Instance && LoginManager::Instance->isConnectedPlayfab)
        giftSent_ = sendGiftToPlayer(kGiftGold, kGiftGems);
}

// Counts changes of state, not frames: staying connected or staying disconnected leaves both
// counters alone.
void HeadlessOnline::noteConnection() {
    const bool connected = LoginManager::Instance && LoginManager::Instance->isConnectedPlayfab;
    if (connected == connected_) return;
    connected_ = connected;
    ++(connected ? connectionsMade_ : connectionsLost_);
}

bool HeadlessOnline::sendGiftToPlayer(int gold, int gems) {
#ifdef __EMSCRIPTEN__
    (void)gold;
    (void)gems;
    return false;
#else
    const LoginManager* login = LoginManager::Instance;
    // Without a connected player there is no one to address the gift to. afterFrame() tries again
    // on later frames until this returns true.
    if (!login || !login->isConnectedPlayfab) return false;
    server::ServerSettings settings;
    settings.database = (dataDir_ / "backend.sqlite").string();
    std::istringstream in;
    std::ostringstream out, err;
    // The gift is dated with the server's day, not the machine's, since the two drift apart as the
    // run goes on. Status 0 means it was set.
    const int status = server::runAdminCommand(
        settings,
        {"set-gift", online_->loginSettings().deviceTitleId, login->playFabID, formatDateTime(now().date()),
         "gold=" + std::to_string(gold), "gems=" + std::to_string(gems)},
        in, out, err);
    if (status != 0) Log::error("the gift could not be set: " + err.str());
    return status == 0;
#endif
}

DateTime HeadlessOnline::now() const {
    return DateTime::fromUnixSeconds(clock_->unixMillis() / 1000);
}

// Counts changes of date, not full days: a run from 23:00 lasting 26 hours ends at 01:00 two dates
// later and gives 2.
int HeadlessOnline::midnightsCrossed() const {
    return static_cast<int>(dayNumber(now()) - dayNumber(start_));
}

std::unique_ptr<HeadlessOnline> startHeadlessOnline(Scene& scene) {
    auto online = std::make_unique<HeadlessOnline>(DateTime::utcNow());
    online->joinGame(scene);
    return online;
}

// A null `online` stands for an offline run, which ends after the event lines with a single note.
void printHeadlessEvents(const HeadlessEvents& events, const HeadlessOnline* online) {
    for (const std::string& line : events.lines()) std::printf("event: %s\n", line.c_str());
    std::printf("events: %d daily rewards collected, %d special modes played\n", events.dailyRewards(),
                events.modesPlayed());
    const GameManager* g = GameManager::Instance;
    if (!online) {
        std::printf("online: no (offline run: no server time, no timed events)\n");
        return;
    }
    std::printf(
        "online: the game's own backend, its clock from %s to %s UTC (%d midnights); %d server-time "
        "checks answered; connection lost %d times, made %d times\n",
        formatDateTime(online->start()).c_str(), formatDateTime(online->now()).c_str(),
        online->midnightsCrossed(), events.timeChecksAnswered(), online->connectionsLost(),
        online->connectionsMade());
    if (g)
        std::printf(
            "timed events: tournament status %d, bounty status %d with %d spawns; gift %s; statistics %s\n",
            g->tournStatus, g->bountyStatus, g->bountySpawns,
            online->giftSent() ? "sent by the operator" : "not sent",
            statisticsArePlausible(*g) && !g->isAutoBanned ? "plausible" : "flagged");
}

}  // namespace hr
