#include "server/SessionCache.h"

namespace hr::server {

std::optional<records::Session> SessionCache::find(const std::string& ticketHash, double now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(ticketHash);
    if (it == entries_.end()) return std::nullopt;
    if (now - it->second.fetched >= lifetime_) {
        entries_.erase(it);
        return std::nullopt;
    }
    return it->second.session;
}

void SessionCache::remember(const std::string& ticketHash, const records::Session& session, double now) {
    if (lifetime_ <= 0) return;
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(ticketHash, Entry{session, now});
    if (++insertsSincePrune_ >= 4096) dropStale(now);
}

void SessionCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void SessionCache::dropStale(double now) {
    std::erase_if(entries_, [&](const auto& entry) { return now - entry.second.fetched >= lifetime_; });
    insertsSincePrune_ = 0;
}

}  // namespace hr::server
