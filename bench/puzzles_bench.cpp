// Taps on the puzzle board, delivered through hit testing as a player's are.
//   build/bench/puzzles_bench
// BoardDialTap: a tap on a Change1 dial (next picture, the solution check over three dials, a
//   click), then one frame.
// BoardTikaTap: a tap on a Tika4 button (pressed overlay, a timed reset, a click), then frames
//   until the reset has run.
// Both count heap allocations per tap (expected 0: the board resolves every name at load).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "alloc_count.h"
#include "bench_game.h"
#include "navigation/move_manager.h"

namespace tatami {
namespace {

void tap_run(benchmark::State& state, const char* control, int frames_after) {
    MemoryStore store;
    bench::BenchGame g(store);
    MoveManager& mm = *g.engine->find("MoveManager")->find_behaviour<MoveManager>();
    // Bring the control's close-up under the window: the cell it hangs under, a child of `move`.
    SceneObject* o = g.engine->find(control);
    if (!o) std::abort();
    SceneObject* cell = o;
    while (cell->parent && cell->parent->name != "move") cell = cell->parent;
    mm.wallNo = cell->name;
    mm.Display();
    g.host.step(1.0f / 60.0f);
    Vec3 at = g.engine->control_centre(*o);
    for (int i = 0; i < 8; ++i) {  // warm up: the timed-call queue and the sound log reach their size
        g.engine->tap(at.x, at.y);
        for (int f = 0; f < frames_after; ++f) g.host.step(1.0f / 60.0f);
    }
    std::uint64_t taps = 0, before = g_allocs.load();
    for (auto _ : state) {
        g.engine->tap(at.x, at.y);
        for (int f = 0; f < frames_after; ++f) g.host.step(1.0f / 60.0f);
        g.audio.played.clear();
        ++taps;
    }
    state.counters["allocs_per_tap"] =
        static_cast<double>(g_allocs.load() - before) / static_cast<double>(std::max<std::uint64_t>(taps, 1));
}

void BoardDialTap(benchmark::State& state) {
    tap_run(state, "Change1_Dial1", 1);
}
void BoardTikaTap(benchmark::State& state) {
    tap_run(state, "Tika4_Button1", 14);
}
BENCHMARK(BoardDialTap)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BoardTikaTap)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tatami

BENCHMARK_MAIN();
