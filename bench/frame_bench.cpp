// One whole frame of the game scene (taps, timed calls, every visible behaviour's update, music,
// the store's flush) on a MemoryStore and on a real save, with heap allocations counted.
//   build/bench/frame_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench_game.h"
#include "platform/store/sqlite/sqlite_store.h"

#include "alloc_count.h"

namespace tatami {
namespace {

void run(benchmark::State& state, Store& store, SqliteStore* save = nullptr) {
    bench::BenchGame g(store);
    g.engine->frame(1.0f / 60.0f);
    if (save) save->wait_for_backup();  // the first frame's backup, written on its own thread
    std::uint64_t frames = 0, before = g_allocs.load();
    for (auto _ : state) {
        g.engine->frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames ? frames : 1);
}

void GameSceneFrameMemory(benchmark::State& state) {
    MemoryStore store;
    run(state, store);
}
BENCHMARK(GameSceneFrameMemory)->Repetitions(5)->ReportAggregatesOnly(true);

void GameSceneFrameSave(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tatami-frame-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        auto r = SqliteStore::open(dir / "save.db");
        if (!r.store) {
            state.SkipWithError(r.message.c_str());
            return;
        }
        run(state, *r.store, r.store.get());
    }
    fs::remove_all(dir);
}
BENCHMARK(GameSceneFrameSave)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tatami

BENCHMARK_MAIN();
