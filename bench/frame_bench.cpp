// One whole frame of the game scene (taps, timed calls, every visible behaviour's update, music,
// the store's flush) on a MemoryStore and on a real save, with heap allocations counted; and the
// hit test of a tap.
//   build/bench/frame_bench
// TapHitTest: the hit test of a tap on the front wall's first hotspot, the layout unchanged since
//   the last tap (the list of tappable controls kept). TapHitTestAfterChange: the same right after
//   the layout changed (an object shown or hidden), which rebuilds that list first: the first tap
//   after a frame that moved something, when the change is made outside a frame).
//   TapHitTestAfterChangedFrame: the first tap after a frame that moved something (that frame
//   builds the list at its end, untimed: the hit test alone is timed, by the clock).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "alloc_count.h"
#include "bench_game.h"
#include "platform/store/sqlite/sqlite_store.h"

namespace tatami {
namespace {

void run(benchmark::State& state, Store& store, SqliteStore* save = nullptr) {
    bench::BenchGame g(store);
    g.host.step(1.0f / 60.0f);
    if (save) save->wait_for_backup();  // the first frame's backup, written on its own thread
    std::uint64_t frames = 0, before = g_allocs.load();
    for (auto _ : state) {
        g.host.step(1.0f / 60.0f);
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

// The centre of the first control on the front wall that a tap there reaches.
Vec3 first_hotspot(Engine& e) {
    std::vector<DrawItem> on;
    e.controls_on_screen(on);
    for (const DrawItem& d : on) {
        Vec3 c = e.control_centre(*d.obj);
        if (d.clipped && e.hit_test(c.x, c.y) == d.obj) return c;
    }
    return {};
}

void TapHitTest(benchmark::State& state) {
    MemoryStore store;
    bench::BenchGame g(store);
    Vec3 c = first_hotspot(*g.engine);
    g.engine->hit_test(c.x, c.y);
    for (auto _ : state) benchmark::DoNotOptimize(g.engine->hit_test(c.x, c.y));
}
BENCHMARK(TapHitTest)->Repetitions(5)->ReportAggregatesOnly(true);

void TapHitTestAfterChange(benchmark::State& state) {
    MemoryStore store;
    bench::BenchGame g(store);
    Vec3 c = first_hotspot(*g.engine);
    SceneObject* bar = g.engine->find("LeftRightBack");
    bool flip = false;
    for (auto _ : state) {
        bar->set_pos(flip ? 0.0f : 0.5f, -170, 0);  // a layout change, so the list is rebuilt
        flip = !flip;
        benchmark::DoNotOptimize(g.engine->hit_test(c.x, c.y));
    }
}
BENCHMARK(TapHitTestAfterChange)->Repetitions(5)->ReportAggregatesOnly(true);

// A tap as the game delivers it after a layout change: the change happens in a frame (which
// builds the list at its end, untimed here), the tap's hit test in the next.
void TapHitTestAfterChangedFrame(benchmark::State& state) {
    MemoryStore store;
    bench::BenchGame g(store);
    Vec3 c = first_hotspot(*g.engine);
    SceneObject* bar = g.engine->find("LeftRightBack");
    bool flip = false;
    for (auto _ : state) {
        bar->set_pos(flip ? 0.0f : 0.5f, -170, 0);
        flip = !flip;
        g.host.step(1.0f / 60.0f);
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(g.engine->hit_test(c.x, c.y));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
BENCHMARK(TapHitTestAfterChangedFrame)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tatami

BENCHMARK_MAIN();
