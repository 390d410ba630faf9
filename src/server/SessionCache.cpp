/*
 * Keeps sessions in memory under a keyed hash of their ticket, each until an expiry of its own.
 * remember() stores a session and find() hands out the same shared object until then, so both need
 * `now` from the same clock. The hash is taken before the lock, as its key is fixed after
 * construction; the map and the insert counter are touched only under the mutex.
 */
#include "server/SessionCache.h"

#include <sodium.h>

#include <cstring>

#include "server/Crypto.h"

namespace hr::server {

SessionCache::SessionCache(double lifetimeSeconds) : lifetime_(lifetimeSeconds) {
    static_assert(std::tuple_size_v<decltype(hashKey_)> == crypto_shorthash_siphashx24_KEYBYTES);
    initCrypto();
    randombytes_buf(hashKey_.data(), hashKey_.size());
}

SessionCache::Key SessionCache::keyOf(std::string_view ticket) const {
    static_assert(sizeof(Key) == crypto_shorthash_siphashx24_BYTES);
    unsigned char digest[crypto_shorthash_siphashx24_BYTES];
    crypto_shorthash_siphashx24(digest, reinterpret_cast<const unsigned char*>(ticket.data()), ticket.size(),
                                hashKey_.data());
    Key key;
    std::memcpy(key.data(), digest, sizeof key);
    return key;
}

double SessionCache::lifetimeOf(const Key& key) const {
    // The hash's second word is uniform and independent of the first, which places the entry.
    const double share = static_cast<double>(key[1] >> 11) * 0x1p-53;  // in [0, 1)
    // With a lifetime of 60 and a share of 0.5 the entry lives 45 seconds. The same ticket gets
    // the same span each time in this process.
    return lifetime_ * (0.5 + 0.5 * share);
}

std::shared_ptr<const records::Session> SessionCache::find(std::string_view ticket, double now) {
    const Key key = keyOf(ticket);
    std::lock_guard lock(mutex_);
    const Entry* entry = entries_.find(key);
    if (!entry || now >= entry->expires) return nullptr;
    return entry->session;
}

std::shared_ptr<const records::Session> SessionCache::remember(std::string_view ticket,
                                                               records::Session session, double now) {
    auto shared = std::make_shared<const records::Session>(std::move(session));
    if (lifetime_ <= 0) return shared;
    const Key key = keyOf(ticket);
    std::lock_guard lock(mutex_);
    entries_.insertOrAssign(key, Entry{shared, now + lifetimeOf(key)});
    // Expired entries are swept once per 4096 inserts, so that tickets never used again do not
    // pile up while the cost of a full pass stays rare.
    if (++insertsSincePrune_ >= 4096) dropStale(now);
    return shared;
}

void SessionCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// The caller must hold mutex_.
void SessionCache::dropStale(double now) {
    entries_.eraseIf([&](const Key&, const Entry& entry) { return now >= entry.expires; });
    insertsSincePrune_ = 0;
}

}  // namespace hr::server
