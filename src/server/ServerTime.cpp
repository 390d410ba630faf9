#include "server/ServerTime.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/DateTime.h"

namespace hr::server {

int64_t unixMillisNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string isoUtc(int64_t unixMillis) {
    int64_t seconds = unixMillis / 1000;
    int millis = static_cast<int>(unixMillis % 1000);
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    DateTime t = DateTime::fromUnixSeconds(seconds);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year(), t.month(), t.day(),
                  t.hour(), t.minute(), t.second(), millis);
    return text;
}

int64_t nextReachOrder() {
    // Microseconds of the wall clock, so that separate processes on one database agree closely;
    // never equal or smaller than the previous value of this process.
    static std::atomic<int64_t> last{0};
    using namespace std::chrono;
    int64_t now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    int64_t previous = last.load();
    int64_t next;
    do {
        next = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

}  // namespace hr::server
