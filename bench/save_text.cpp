// A save runs inside a frame (every completed wave may ask for one), so a full save and a full
// load should each stay under a millisecond. Measured with a player in the middle of the game:
// 51 heroes at varied levels, resources, progress and dates.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "combat/TowerManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveTestRecords.h"
#include "core/SaveText.h"
#include "core/Tower.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/PreferencesStore.h"

namespace {

using namespace hr;

// The game scene with the save manager, the game state and the roster, and a store in a
// scratch folder.
class SavingGame {
public:
    SavingGame() {
        char pattern[] = "/tmp/hr-bench-save-XXXXXX";
        folder = ::mkdtemp(pattern);
        Log::setSink([](LogLevel, std::string_view) {});
        store = std::make_unique<PreferencesStore>(folder);
        data = scene.createObject("data")->addComponent<DataManager>();
        data->onTutNum = 99;
        game = scene.createObject("game")->addComponent<GameManager>();
        fillMidGame(*game);
        auto* registry = scene.createObject("registry")->addComponent<TowerManager>();
        for (int i = 0; i < DataManager::heroSlots; ++i) {
            Tower* hero = scene.createObject("hero")->addComponent<Tower>();
            fillMidGame(*hero, i);
            registry->listTowers.push_back(hero);
        }
        towers = registry->listTowers;
    }
    ~SavingGame() {
        store.reset();  // waits for its last write
        Log::setSink({});
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::unique_ptr<PreferencesStore> store;
    Scene scene{"GameScene"};
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    std::vector<Tower*> towers;
};

// Record → save text → device store: everything saveData does on the game thread when
// offline. The store's thread then writes and flushes the file.
void fullSave(benchmark::State& state) {
    SavingGame g;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        g.data->saveData(true);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        g.store->flush();  // one write per save, as in play, where saves are seconds apart
    }
    state.counters["saveTextBytes"] = static_cast<double>(g.store->getString("UserData").size());
}
BENCHMARK(fullSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The disk write the store's thread does for each save: temporary file, flush, rename, flush
// of the folder.
void diskWrite(benchmark::State& state) {
    SavingGame g;
    g.data->saveData(true);
    for (auto _ : state) g.store->save();
}
BENCHMARK(diskWrite)->Unit(benchmark::kMicrosecond);

// The same without the disk: record → save text only.
void saveTextOnly(benchmark::State& state) {
    SavingGame g;
    for (auto _ : state) {
        g.data->GameManagerData = g.game->saveData();
        for (int i = 0; i < DataManager::heroSlots; ++i) g.data->towerData(i) = g.towers[i]->saveData();
        benchmark::DoNotOptimize(g.data->saveText());
    }
}
BENCHMARK(saveTextOnly)->Unit(benchmark::kMicrosecond);

// Device store → save record: opening the store (reading and parsing its file), then decoding
// and checking the save text, as the save manager does at start.
void fullLoad(benchmark::State& state) {
    SavingGame g;
    g.data->saveData(true);
    g.store.reset();
    for (auto _ : state) {
        PreferencesStore store(g.folder);
        std::string whyNot;
        benchmark::DoNotOptimize(g.data->loadSaveText(store.getString("UserData"), &whyNot));
    }
}
BENCHMARK(fullLoad)->Unit(benchmark::kMicrosecond);

// Then what the game scene does with the record: the game state and the 51 heroes read from
// their inner JSON texts.
void applyRecord(benchmark::State& state) {
    SavingGame g;
    g.data->saveData(true);
    for (auto _ : state) {
        g.game->loadData(g.data->GameManagerData);
        for (int i = 0; i < DataManager::heroSlots; ++i) g.towers[i]->loadData(g.data->towerData(i));
    }
}
BENCHMARK(applyRecord)->Unit(benchmark::kMicrosecond);

// Decoding alone: Base64 → LZF → ASCII check.
void decodeOnly(benchmark::State& state) {
    SavingGame g;
    g.data->saveData(true);
    const std::string saved = g.store->getString("UserData");
    for (auto _ : state) benchmark::DoNotOptimize(decodeSaveText(saved));
}
BENCHMARK(decodeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
