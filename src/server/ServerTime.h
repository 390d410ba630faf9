#pragma once
// The server's clock: UTC, in the forms the protocol and the tables use.

#include <cstdint>
#include <string>

namespace hr::server {

int64_t unixMillisNow();
inline int64_t unixSecondsNow() {
    return unixMillisNow() / 1000;
}
// "2026-12-23T12:34:56.789Z"
std::string isoUtc(int64_t unixMillis);
// Strictly increasing across this process; ranks equal statistic values by who reached them first.
int64_t nextReachOrder();

}  // namespace hr::server
