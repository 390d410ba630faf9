#pragma once
// The headless game online: the game's own backend in this process, in a scratch folder, with
// its clock held at the simulated time, so that a run of simulated days crosses the server's
// midnights (daily rewards, bounty spawns, tournament days) at full speed. The game logs in as
// a new device player and talks to that backend as the windowed game does.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/DateTime.h"

namespace hr {

class HeadlessEvents;
class OnlineSetup;
class Scene;

class HeadlessOnline {
  public:
    // Holds the server's clock at `start` and starts the backend; throws std::runtime_error when
    // it cannot.
    explicit HeadlessOnline(DateTime start);
    ~HeadlessOnline();  // the last calls answered, the backend stopped, the scratch folder gone
    HeadlessOnline(const HeadlessOnline&) = delete;
    HeadlessOnline& operator=(const HeadlessOnline&) = delete;

    // Adds the login manager to the headless game and logs in.
    void joinGame(Scene& scene);
    // After each frame: the server's clock moves to the simulated time and the backend's answers
    // are delivered. At each new server day the title data follows (the coming tournament day).
    void afterFrame(double simulatedSeconds);
    // An operator addresses a gift to the logged-in player for today's server day.
    bool sendGiftToPlayer(int gold, int gems);
    bool giftSent() const { return giftSent_; }
    // Logins that connected the game, and connections lost (a session that ran out, say).
    int connectionsMade() const { return connectionsMade_; }
    int connectionsLost() const { return connectionsLost_; }

    DateTime start() const { return start_; }
    DateTime now() const;
    int midnightsCrossed() const;

  private:
    struct Clock;  // the server's clock, held
    DateTime start_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<OnlineSetup> online_;
    void noteConnection();

    int64_t lastDay_ = 0;
    bool giftSent_ = false;
    bool connected_ = false;
    int connectionsMade_ = 0;
    int connectionsLost_ = 0;
};

// `heroes-road --headless --online`: the backend for `scene`, held at the machine's time now,
// with the player logged in.
std::unique_ptr<HeadlessOnline> startHeadlessOnline(Scene& scene);
// The summary's lines of the run's events, and of its backend when it had one.
void printHeadlessEvents(const HeadlessEvents& events, const HeadlessOnline* online);

}  // namespace hr
