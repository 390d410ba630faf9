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
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(titleId, name);
    if (auto it = definitions_.find(key); it != definitions_.end()) return it->second;
    if (auto stored = records::findDefinition(c, titleId, name)) {
        definitions_.emplace(std::move(key), *stored);
        return *stored;
    }
    // Creating it changes the generation, so everything is read again at the next revalidate;
    // that also holds if the transaction creating it is rolled back.
    generation_ = kUnknown;
    records::StatisticDefinition fresh;
    fresh.name = name;
    fresh.periodStart = now;
    return records::ensureDefinition(c, titleId, fresh);
}

}  // namespace hr::server
