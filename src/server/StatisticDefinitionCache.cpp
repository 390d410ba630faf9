#include "server/StatisticDefinitionCache.h"

namespace hr::server {

void StatisticDefinitionCache::revalidate(SqlConnection& c) {
    const int64_t stored = records::definitionsGeneration(c);
    std::lock_guard lock(mutex_);
    if (stored == generation_) return;
    definitions_.clear();
    generation_ = stored;
}

records::StatisticDefinition StatisticDefinitionCache::definitionOf(SqlConnection& c, const std::string& titleId,
                                                                    const std::string& name, int64_t now) {
    // The lock is never held across a statement: on PostgreSQL several writers use the cache at
    // once, and one waiting here for another that waits for a row this one's transaction holds
    // would wait for ever, where the database cannot see it.
    auto key = std::make_pair(titleId, name);
    {
        std::lock_guard lock(mutex_);
        if (auto it = definitions_.find(key); it != definitions_.end()) return it->second;
    }
    if (auto stored = records::findDefinition(c, titleId, name)) {
        std::lock_guard lock(mutex_);
        definitions_.emplace(std::move(key), *stored);
        return *stored;
    }
    // Creating it changes the generation, so everything is read again at the next revalidate;
    // that also holds if the transaction creating it is rolled back.
    {
        std::lock_guard lock(mutex_);
        generation_ = kUnknown;
    }
    records::StatisticDefinition fresh;
    fresh.name = name;
    fresh.periodStart = now;
    return records::ensureDefinition(c, titleId, fresh);
}

}  // namespace hr::server
