/*
 * Supplies the server's time as Unix milliseconds, as steady seconds and as ISO text, plus an
 * ordering number. One process-wide atomic, manualMillis, decides at every read whether the held
 * time or the machine's clock answers, so a ManualServerClock object carries no state of its own.
 * nextReachOrder stands apart: it reads the system clock even while a time is held.
 */
#include "server/ServerTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "platform/DateTime.h"

namespace hr::server {

namespace {
// The lowest int64 means that nobody holds the clock. It can therefore never be a held time: the
// constructor refuses it and set() ignores it.
constexpr int64_t kMachineClock = std::numeric_limits<int64_t>::min();
std::atomic<int64_t> manualMillis{kMachineClock};
std::atomic<int64_t> latestManualMillis{kMachineClock};  // the steady clock's reading while held
}  // namespace

double steadySecondsNow() {
    const int64_t manual = manualMillis.load(std::memory_order_relaxed);
    if (manual != kMachineClock) {
        // Raises the highest held time seen by any reader, so the result never falls while the
        // clock is held. Held at 5000 and read, then set back to 3000, it still gives 5.0. A
        // failed exchange reloads `latest`, which ends the loop once another thread has stored an
        // equal or later time.
        int64_t latest = latestManualMillis.load(std::memory_order_relaxed);
        while (manual > latest && !latestManualMillis.compare_exchange_weak(latest, manual)) {
        }
        return static_cast<double>(std::max(manual, latest)) / 1000.0;
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t unixMillisNow() {
    const int64_t manual = manualMillis.load(std::memory_order_relaxed);
    if (manual != kMachineClock) return manual;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ManualServerClock::ManualServerClock(int64_t unixMillis) {
    // Claims the clock only if it is free. A second holder throws here, and since its destructor
    // then never runs, the first holder's time stays in place.
    int64_t expected = kMachineClock;
    if (unixMillis == kMachineClock || !manualMillis.compare_exchange_strong(expected, unixMillis))
        throw std::logic_error("the server's clock is already held by another ManualServerClock");
}

ManualServerClock::~ManualServerClock() {
    manualMillis.store(kMachineClock);
    // Cleared as well, or a later holder starting at an earlier time would read this one's highest
    // value.
    latestManualMillis.store(kMachineClock);
}

void ManualServerClock::set(int64_t unixMillis) {
    if (unixMillis != kMachineClock) manualMillis.store(unixMillis);
}

void ManualServerClock::advance(int64_t millis) {
    set(manualMillis.load() + millis);
}

int64_t ManualServerClock::unixMillis() const {
    return manualMillis.load();
}

void writeIsoUtc(int64_t unixMillis, char* out) {
    int64_t seconds = unixMillis / 1000;
    int millis = static_cast<int>(unixMillis % 1000);
    // Division truncates towards zero, so times before 1970 need a borrow: -1 gives 0 s and -1 ms,
    // which becomes -1 s and 999 ms, that is 23:59:59.999 on 1969-12-31.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const DateTime t = DateTime::fromUnixSeconds(seconds);
    // Digits written directly rather than through snprintf, which parses its format on every
    // call. Years past 9999 do not fit the form and are clamped to it.
    auto digits = [out](size_t at, int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10) out[at + i] = static_cast<char>('0' + value % 10);
    };
    digits(0, std::clamp(t.year(), 0, 9999), 4);
    out[4] = '-';
    digits(5, t.month(), 2);
    out[7] = '-';
    digits(8, t.day(), 2);
    out[10] = 'T';
    digits(11, t.hour(), 2);
    out[13] = ':';
    digits(14, t.minute(), 2);
    out[16] = ':';
    digits(17, t.second(), 2);
    out[19] = '.';
    digits(20, millis, 3);
    out[23] = 'Z';
}

std::string isoUtc(int64_t unixMillis) {
    std::string text(kIsoUtcChars, ' ');
    writeIsoUtc(unixMillis, text.data());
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
        // If the clock stood still or stepped back, counts on by one: previous 100 and now 100
        // give 101. A failed exchange refreshes `previous`, so `next` is worked out again and no
        // two threads get the same number.
        next = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

}  // namespace hr::server
