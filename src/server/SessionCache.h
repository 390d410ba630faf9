#pragma once
// Sessions recently read from the database, so that a player's calls do not each look the
// ticket up again.
//
// A session's player, title and expiry never change; only the ban flag can, and a ban made
// through this process's admin API clears the cache at once. A ban made elsewhere (another
// server process on the same PostgreSQL, or the admin command line) reaches a session still
// cached here once its entry is older than the cache's lifetime.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/storage/Records.h"

namespace hr::server {

class SessionCache {
  public:
    // `lifetimeSeconds` 0 keeps nothing.
    explicit SessionCache(double lifetimeSeconds) : lifetime_(lifetimeSeconds) {}

    // Times are seconds of any steady clock.
    std::optional<records::Session> find(const std::string& ticketHash, double now);
    void remember(const std::string& ticketHash, const records::Session& session, double now);
    void clear();

  private:
    struct Entry {
        records::Session session;
        double fetched;
    };
    void dropStale(double now);

    double lifetime_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    size_t insertsSincePrune_ = 0;
};

}  // namespace hr::server
