#pragma once
// The user data this process last committed for each player, so that the player's next save
// need not read it back from the database first.
//
// A save reads the stored record, applies the call's keys and writes the record back only if
// its version is still the one read. Taking the record from here instead of reading it is
// just as safe: if another process (or this one, in a batch that failed) changed it since, the
// version does not match, the write changes nothing, and the save reads the record after all.
// Only a record the database has committed is remembered, so a version here always stands for
// the content here. Bounded by bytes; the players saved longest ago are forgotten first.

#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "server/storage/Records.h"

namespace hr::server {

class UserDataCache {
  public:
    // 0 bytes: remembers nothing.
    explicit UserDataCache(size_t maxBytes) : maxBytes_(maxBytes) {}

    std::optional<records::UserData> find(int64_t playerRef);
    // After the commit of `data`. An older version than the one held is ignored.
    void remember(int64_t playerRef, const records::UserData& data);
    void forget(int64_t playerRef);

    size_t bytes() const;

  private:
    struct Held {
        records::UserData data;
        size_t bytes = 0;
        std::list<int64_t>::iterator age;  // in `byAge_`, the most recently saved first
    };
    void dropLocked(std::unordered_map<int64_t, Held>::iterator it);

    const size_t maxBytes_;
    mutable std::mutex mutex_;
    std::unordered_map<int64_t, Held> held_;
    std::list<int64_t> byAge_;
    size_t bytes_ = 0;
};

}  // namespace hr::server
