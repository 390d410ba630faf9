#pragma once
// Per-player call limits: a token bucket per key that refills at a steady rate.
//
// The buckets live in this process only. Behind a load balancer each process limits on its
// own, so a player spread over N processes may make up to N times the calls; the limit exists
// to stop a runaway client, and that bound is enough for it (sticky sessions make it exact).

#include <array>
#include <mutex>
#include <string>
#include <unordered_map>

namespace hr::server {

class RateLimiter {
  public:
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // Takes one token for `key` at time `nowSeconds` (any steady clock); false when none is left.
    bool allow(const std::string& key, double nowSeconds);

  private:
    struct Bucket {
        double tokens;
        double updated;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        size_t insertsSincePrune = 0;
    };
    void prune(Shard& shard, double now);

    double perSecond_;
    double burst_;
    std::array<Shard, 16> shards_;
};

}  // namespace hr::server
