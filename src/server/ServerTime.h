#pragma once
// The server's clock: UTC, in the forms the protocol and the tables use.
//
// The wall clock is the machine's, unless a process holds it at a time of its own with a
// ManualServerClock: the headless game lets simulated days pass on its embedded backend that way,
// and tests move the backend across midnights.

#include <chrono>
#include <cstdint>
#include <string>

namespace hr::server {

int64_t unixMillisNow();

// While one exists, unixMillisNow() and steadySecondsNow() read the time it holds instead of the
// machine's clocks, in every thread of the process. One at a time; its destruction gives the machine's clock
// back.
class ManualServerClock {
  public:
    explicit ManualServerClock(int64_t unixMillis);
    ~ManualServerClock();
    ManualServerClock(const ManualServerClock&) = delete;
    ManualServerClock& operator=(const ManualServerClock&) = delete;

    void set(int64_t unixMillis);
    void advance(int64_t millis);
    int64_t unixMillis() const;
};

inline int64_t unixSecondsNow() {
    return unixMillisNow() / 1000;
}
// Seconds of the steady clock, for caches and rate limits that only compare times. While a
// ManualServerClock holds the server's time, they follow it (never going back), so that a
// simulation's player calling at its simulated pace is limited as a real one would be.
double steadySecondsNow();
// "2026-12-23T12:34:56.789Z"
std::string isoUtc(int64_t unixMillis);
// The same written over the kIsoUtcChars characters at `out` (no NUL), for answers that build
// their text in place.
inline constexpr size_t kIsoUtcChars = 24;
void writeIsoUtc(int64_t unixMillis, char* out);
// Strictly increasing across this process; ranks equal statistic values by who reached them first.
int64_t nextReachOrder();

}  // namespace hr::server
