// The inventory's per-frame redraw.
//   build/bench/inventory_bench
// InventoryFrame: one frame of ItemManager::update (the selection frame, 10 covers, 10 slot
//   pictures, 33 items in the views, 55 flag objects and 3 doll stands: 98 visibility states and
//   13 pictures) in the middle of a game; counts heap allocations per frame (expected 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "alloc_count.h"
#include "bench_game.h"
#include "inventory/item_manager.h"
#include "navigation/move_manager.h"

namespace tatami {
namespace {

void InventoryFrame(benchmark::State& state) {
    MemoryStore store;
    bench::BenchGame g(store);
    ItemManager& im = *g.engine->find("ItemManager")->find_behaviour<ItemManager>();
    // Half-way through: some slots at each stage, some targets done, dolls on two stands.
    for (int n : {1, 2, 4, 6, 7, 11, 12, 13, 18, 19, 21, 22}) im.haveItem[n] = 1;
    im.take_In = im.key_In = im.nezi_In = im.panel1_In = im.kugi1_In = 1;
    im.Kokesi_In = {1, 0, 2};
    im.item_Flame_Set = 4;
    if (MoveManager* mm = im.moves()) mm->topen[3] = mm->hune_In = 1;
    im.update(1.0f / 60.0f);
    std::uint64_t frames = 0, before = g_allocs.load();
    for (auto _ : state) {
        im.update(1.0f / 60.0f);
        benchmark::ClobberMemory();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocs.load() - before) /
                                         static_cast<double>(std::max<std::uint64_t>(frames, 1));
}
BENCHMARK(InventoryFrame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tatami

BENCHMARK_MAIN();
