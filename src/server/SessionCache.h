#pragma once
// Sessions recently read from the database, so that a player's calls do not each look the
// ticket up again.
//
// A session's player, title and expiry never change; only the ban flag can, and a ban made
// through this process's admin API clears the cache at once. A ban made elsewhere (another
// server process on the same PostgreSQL, or the admin command line) reaches a session still
// cached here once its entry is older than the cache's lifetime.
//
// Entries are found by a 128-bit SipHash of the ticket under a key drawn at random for each
// process: far cheaper than the SHA-256 digest the database keys sessions by, and nobody who
// lacks the key can pick two tickets that land on one entry. Tickets themselves are not kept.
//
// Each entry lives between half the lifetime and all of it, the share taken from its hash:
// players who logged in together (after a restart, or a load test's start) would otherwise all
// be read from the database again in the same instant, every lifetime, and stall the calls of
// everyone else while that happens.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "server/FlatHashMap.h"
#include "server/storage/Records.h"

namespace hr::server {

class SessionCache {
  public:
    // `lifetimeSeconds` 0 keeps nothing.
    explicit SessionCache(double lifetimeSeconds);

    // Times are seconds of any steady clock. The session is shared rather than copied, so that a
    // call and the writes it queues hold it without copying its texts.
    std::shared_ptr<const records::Session> find(std::string_view ticket, double now);
    // Returns the session as shared, kept or not.
    std::shared_ptr<const records::Session> remember(std::string_view ticket, records::Session session,
                                                     double now);
    void clear();

  private:
    using Key = std::array<uint64_t, 2>;
    struct KeyHash {
        size_t operator()(const Key& key) const { return static_cast<size_t>(key[0]); }
    };
    struct Entry {
        std::shared_ptr<const records::Session> session;
        double expires = 0;
    };
    Key keyOf(std::string_view ticket) const;
    double lifetimeOf(const Key& key) const;
    void dropStale(double now);

    double lifetime_;
    std::array<unsigned char, 16> hashKey_{};
    std::mutex mutex_;
    FlatHashMap<Key, Entry, KeyHash> entries_;  // stale entries stay until overwritten or dropped
    size_t insertsSincePrune_ = 0;
};

}  // namespace hr::server
