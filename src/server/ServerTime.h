#pragma once
// The server's clock: UTC, in the forms the protocol and the tables use.

#include <chrono>
#include <cstdint>
#include <string>

namespace hr::server {

int64_t unixMillisNow();
inline int64_t unixSecondsNow() {
    return unixMillisNow() / 1000;
}
// Seconds of the steady clock, for caches and rate limits that only compare times.
inline double steadySecondsNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// "2026-12-23T12:34:56.789Z"
std::string isoUtc(int64_t unixMillis);
// The same written over the kIsoUtcChars characters at `out` (no NUL), for answers that build
// their text in place.
inline constexpr size_t kIsoUtcChars = 24;
void writeIsoUtc(int64_t unixMillis, char* out);
// Strictly increasing across this process; ranks equal statistic values by who reached them first.
int64_t nextReachOrder();

}  // namespace hr::server
