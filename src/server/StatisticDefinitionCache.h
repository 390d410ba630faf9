#pragma once
// The statistic definitions a process has read, for the writes of statistic values.
//
// Definitions change only through the admin calls and the first write of a new name, and
// every such change gives the stored generation a new value. One small read of it tells
// whether what is kept here still holds, whichever process or admin command made the change.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "server/storage/Records.h"

namespace hr::server {

class StatisticDefinitionCache {
  public:
    // Drops what is kept if the stored definitions changed; once per transaction step, before
    // definitionOf.
    void revalidate(SqlConnection& c);
    // The stored definition of `name`, created (aggregation Last, no resets, from `now`) when
    // there is none.
    records::StatisticDefinition definitionOf(SqlConnection& c, const std::string& titleId,
                                              const std::string& name, int64_t now);

  private:
    static constexpr int64_t kUnknown = -1;  // stored generations are never negative
    std::mutex mutex_;
    int64_t generation_ = kUnknown;
    std::map<std::pair<std::string, std::string>, records::StatisticDefinition> definitions_;
};

}  // namespace hr::server
