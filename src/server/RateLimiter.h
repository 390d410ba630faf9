#pragma once
// Per-player call limits: a token bucket per key that refills at a steady rate.
//
// The buckets live in this process only. Behind a load balancer each process limits on its
// own, so a player spread over N processes may make up to N times the calls; the limit exists
// to stop a runaway client, and that bound is enough for it (sticky sessions make it exact).

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

#include "server/FlatHashMap.h"

namespace hr::server {

class RateLimiter {
  public:
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // Takes one token for `key` at time `nowSeconds` (any steady clock); false when none is left.
    // Logins are limited by what they name.
    bool allow(const std::string& key, double nowSeconds);
    // The same for the calls of a logged-in player, whichever of his tickets they carry. Keyed by
    // the player's number, so that the busiest path builds and hashes no text.
    bool allowPlayer(int64_t playerRef, double nowSeconds);
    // The same for a client address (see addressKey in the HTTP layer).
    bool allowAddress(uint64_t addressKey, double nowSeconds) {
        return allowPlayer(static_cast<int64_t>(addressKey), nowSeconds);
    }
    // Whether allow() would succeed, without taking the token: limits that count failures look
    // before the attempt and take a token only when it fails.
    bool hasToken(const std::string& key, double nowSeconds);
    bool hasToken(uint64_t addressKey, double nowSeconds);

  private:
    struct Bucket {
        double tokens = 0;
        double updated = 0;
    };
    template <class Key>
    struct Shard {
        std::mutex mutex;
        FlatHashMap<Key, Bucket> buckets;
        size_t insertsSincePrune = 0;
    };
    template <class Key>
    bool take(Shard<Key>& shard, const Key& key, double now, bool peek = false);
    template <class Key>
    void prune(Shard<Key>& shard, double now);

    double perSecond_;
    double burst_;
    std::array<Shard<std::string>, 16> keyShards_;
    std::array<Shard<int64_t>, 16> playerShards_;
};

}  // namespace hr::server
