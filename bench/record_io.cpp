// Saving and loading the game-state record and a hero record: the JSON side of every save.

#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "core/Tower.h"

namespace hr {
namespace {

// A mid-game record: every field away from its new-player value.
void fillMidGame(GameManager& g) {
    int i = 0;
    for (const auto& field : GameManager::persistentFields()) {
        // Counting from 1 keeps the numeric fields away from zero. The third field, for example,
        // becomes true, 3711, about 1.11 or about 3.7e18, depending on its type; bools alternate,
        // true at odd positions.
        ++i;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(g.*member)>;
                // The type is matched exactly and the last branch assigns text, so a persistent
                // field of a new type that cannot take a string stops the build here until it gets
                // its own branch.
                if constexpr (std::is_same_v<T, bool>)
                    g.*member = i % 2;
                else if constexpr (std::is_same_v<T, int>)
                    g.*member = i * 1237;
                else if constexpr (std::is_same_v<T, float>)
                    g.*member = 0.37f * i;
                else if constexpr (std::is_same_v<T, double>)
                    g.*member = 1.234567e18 * i;
                else
                    g.*member = "2026-12-23 12:00:00";
            },
            field.member);
    }
}

void BM_GameStateSaveAndLoad(benchmark::State& state) {
    GameManager source;
    fillMidGame(source);
    // One target serves every iteration, so each load after the first overwrites a record that is
    // already filled.
    GameManager target;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = source.saveData();
        bytes = text.size();
        benchmark::DoNotOptimize(target.loadData(text));
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GameStateSaveAndLoad);

// Saving alone, with the same record as the pair above: the difference between the two times is
// roughly the cost of loading.
void BM_GameStateSave(benchmark::State& state) {
    GameManager source;
    fillMidGame(source);
    for (auto _ : state) benchmark::DoNotOptimize(source.saveData());
}
BENCHMARK(BM_GameStateSave);

void BM_HeroRecordSaveAndLoad(benchmark::State& state) {
    Tower source, target;
    source.level = 412;
    source.baseDps = 3296;
    source.milestonesBonus = 1.4641f;
    for (auto _ : state) benchmark::DoNotOptimize(target.loadData(source.saveData()));
}
BENCHMARK(BM_HeroRecordSaveAndLoad);

}  // namespace
}  // namespace hr
