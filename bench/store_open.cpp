// Opening the device store at start, beside a store file far larger than any save: a 300 MB
// prefs.json once took 7.2 s and 1.55 GB before the start went on. Such a file is now set aside
// unread, so the start costs what a normal one does. The file is sparse: making it writes
// nothing. "peak_rss_MB" is the process's highest resident memory after the run.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/store/PreferencesStore.h"

namespace {

namespace fs = std::filesystem;
using hr::PreferencesStore;

void peakMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenStoreBesideAHugeFile(benchmark::State& state) {
    char pattern[] = "/tmp/hr-bench-store-XXXXXX";
    const fs::path folder = ::mkdtemp(pattern);
    hr::Log::setSink([](hr::LogLevel, std::string_view) {});
    {
        PreferencesStore store(folder);
        store.setString("UserData", std::string(20000, 'Q'));  // a real save's size
        store.save();
        store.save();  // so that a previous copy exists
    }
    const fs::path current = folder / PreferencesStore::fileName;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) fs::remove(entry.path());
        std::ofstream(current, std::ios::trunc) << "{\"UserData\": \"";
        fs::resize_file(current, static_cast<std::uintmax_t>(state.range(0)) << 20);
        state.ResumeTiming();
        PreferencesStore store(folder);
        benchmark::DoNotOptimize(store.getString("UserData"));
    }
    fs::remove_all(folder);
    peakMemory(state);
}
BENCHMARK(BM_OpenStoreBesideAHugeFile)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
