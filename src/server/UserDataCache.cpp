/*
 * Holds each player's last committed record within a byte budget. The map, the age list and the
 * byte total describe the same entries and change together under the mutex. A lookup does not
 * refresh an entry's age; only a newer save does.
 */
#include "server/UserDataCache.h"

namespace hr::server {

namespace {
size_t sizeOf(const records::UserData& data) {
    size_t bytes = sizeof(records::UserData) + 64;  // the map's node and the age list's
    for (const auto& e : data.entries) bytes += sizeof(records::UserDataEntry) + e.key.size() + e.value.size();
    return bytes;
}
}  // namespace

std::optional<records::UserData> UserDataCache::find(int64_t playerRef) {
    std::lock_guard lock(mutex_);
    auto it = held_.find(playerRef);
    if (it == held_.end()) return std::nullopt;
    return it->second.data;
}

void UserDataCache::remember(int64_t playerRef, const records::UserData& data) {
    const size_t bytes = sizeOf(data);
    std::lock_guard lock(mutex_);
    auto it = held_.find(playerRef);
    if (it != held_.end()) {
        // Two saves of one batch answer in order, but never trust the order of completions.
        if (it->second.data.version >= data.version) return;
        dropLocked(it);
    }
    // A record larger than the whole budget is not kept, and its older version is already gone by
    // now. This check also ensures that the eviction loop below ends before the age list runs
    // empty.
    if (bytes > maxBytes_) return;
    while (bytes_ + bytes > maxBytes_) dropLocked(held_.find(byAge_.back()));
    byAge_.push_front(playerRef);
    held_.emplace(playerRef, Held{data, bytes, byAge_.begin()});
    bytes_ += bytes;
}

void UserDataCache::forget(int64_t playerRef) {
    std::lock_guard lock(mutex_);
    if (auto it = held_.find(playerRef); it != held_.end()) dropLocked(it);
}

size_t UserDataCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

void UserDataCache::dropLocked(std::unordered_map<int64_t, Held>::iterator it) {
    bytes_ -= it->second.bytes;
    // Uses the entry's stored list position, so it must come before the map entry is erased.
    byAge_.erase(it->second.age);
    held_.erase(it);
}

}  // namespace hr::server
