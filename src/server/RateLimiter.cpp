/*
 * Decides by token buckets whether a call may go ahead. The public methods pick one of 16 shards
 * by key, each with its own mutex, so that calls on different shards do not wait for each other;
 * take() then refills, checks and spends under that mutex.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace hr::server {

bool RateLimiter::allow(const std::string& key, double now) {
    return take(keyShards_[std::hash<std::string>{}(key) % keyShards_.size()], key, now);
}

bool RateLimiter::allowPlayer(int64_t playerRef, double now) {
    return take(playerShards_[static_cast<uint64_t>(playerRef) % playerShards_.size()], playerRef, now);
}

bool RateLimiter::hasToken(const std::string& key, double now) {
    return take(keyShards_[std::hash<std::string>{}(key) % keyShards_.size()], key, now, true);
}

bool RateLimiter::hasToken(uint64_t addressKey, double now) {
    const auto key = static_cast<int64_t>(addressKey);
    // The same cast as in allowAddress(), so that the peek looks at the bucket which that method
    // drains.
    return take(playerShards_[addressKey % playerShards_.size()], key, now, true);
}

template <class Key>
bool RateLimiter::take(Shard<Key>& shard, const Key& key, double now, bool peek) {
    std::lock_guard lock(shard.mutex);
    if (peek) {
        const Bucket* found = shard.buckets.find(key);
        // A missing key would start with a full burst, so it passes; a peek stores nothing.
        return !found || std::min(burst_, found->tokens + (now - found->updated) * perSecond_) >= 1.0;
    }
    auto [bucket, inserted] = shard.buckets.tryEmplace(key, Bucket{burst_, now});
    Bucket& b = *bucket;
    // At 10 tokens a second, 0.5 tokens left 0.2 s ago are now 2.5; the call takes one and 1.5
    // stay.
    b.tokens = std::min(burst_, b.tokens + (now - b.updated) * perSecond_);
    b.updated = now;
    bool allowed = b.tokens >= 1.0;
    if (allowed) b.tokens -= 1.0;
    // Comes last because prune() may erase entries of this map: b must not be used after it.
    if (inserted && ++shard.insertsSincePrune >= 4096) prune(shard, now);
    return allowed;
}

template <class Key>
void RateLimiter::prune(Shard<Key>& shard, double now) {
    // A bucket that has refilled completely behaves exactly like a missing one.
    shard.buckets.eraseIf(
        [&](const Key&, const Bucket& b) { return b.tokens + (now - b.updated) * perSecond_ >= burst_; });
    shard.insertsSincePrune = 0;
}

}  // namespace hr::server
