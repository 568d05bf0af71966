// The save store in the frame loop.
//   build/bench/store_bench
// NavigationFrame: one frame of the navigation upkeep (MoveManager::update, which writes its 27
//   keys) and the end-of-frame flush, on a MemoryStore; counts heap allocations per frame.
// SqliteFlushOneKey/0: the end-of-frame flush of a frame that changed one key, on a real save file
//   (WAL, synchronous=FULL); p50 and p99 over the iterations. /1: the same when the change is a
//   milestone (a flag set), which also rewrites the backup.
// QuietFramesWriteNothing: frames of the game scene on a real save in which nothing changes: the
//   number of writes and the growth of the save's files (both expected 0).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench_game.h"
#include "navigation/move_manager.h"
#include "platform/store/sqlite/sqlite_store.h"

#include "alloc_count.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;

fs::path bench_dir() {
    fs::path d = fs::temp_directory_path() / ("tatami-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

std::unique_ptr<SqliteStore> open_save(const fs::path& file) {
    auto r = SqliteStore::open(file);
    if (!r.store) {
        std::fprintf(stderr, "%s\n", r.message.c_str());
        std::abort();
    }
    return std::move(r.store);
}

void NavigationFrame(benchmark::State& state) {
    MemoryStore store;
    bench::BenchGame g(store);
    MoveManager& mm = *g.engine->find("MoveManager")->find_behaviour<MoveManager>();
    mm.update(1.0f / 60.0f);
    store.flush();
    std::uint64_t frames = 0, before = g_allocs.load();
    for (auto _ : state) {
        mm.update(1.0f / 60.0f);
        store.flush();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocs.load() - before) /
                                         static_cast<double>(std::max<std::uint64_t>(frames, 1));
}
BENCHMARK(NavigationFrame)->Repetitions(9)->ReportAggregatesOnly(true);

void SqliteFlushOneKey(benchmark::State& state) {
    fs::path dir = bench_dir();
    {
        auto store = open_save(dir / "save.db");
        bench::BenchGame g(*store);  // the whole record is in the save, as in play
        // Arg 0: a change that is no milestone (2 <-> 3, no flag set or cleared); arg 1: a lock
        // opening and closing, each a milestone that also rewrites the backup.
        const bool milestone = state.range(0) == 1;
        KeyId k = store->key(milestone ? "KEY_T1OPEN" : "KEY_KAKURE");
        std::vector<double> us;
        us.reserve(1 << 16);
        std::int32_t v = milestone ? 0 : 2;
        std::uint64_t backups = store->backups();
        for (auto _ : state) {
            v ^= 1;
            auto t0 = std::chrono::steady_clock::now();
            store->set(k, v);
            store->flush();
            auto t1 = std::chrono::steady_clock::now();
            if (us.size() < us.capacity())
                us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        std::sort(us.begin(), us.end());
        auto pct = [&](double p) {
            return us.empty() ? 0.0 : us[static_cast<std::size_t>(p * (us.size() - 1))];
        };
        state.counters["p50_us"] = pct(0.50);
        state.counters["p99_us"] = pct(0.99);
        state.counters["max_us"] = us.empty() ? 0.0 : us.back();
        state.counters["backups"] = static_cast<double>(store->backups() - backups);
        if (store->failed_writes() != 0) state.SkipWithError("a flush failed");
    }
    fs::remove_all(dir);
}
BENCHMARK(SqliteFlushOneKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

std::uintmax_t files_size(const fs::path& dir) {
    std::uintmax_t n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) n += e.file_size();
    return n;
}

void QuietFramesWriteNothing(benchmark::State& state) {
    fs::path dir = bench_dir();
    {
        auto store = open_save(dir / "save.db");
        bench::BenchGame g(*store);
        g.engine->frame(1.0f / 60.0f);
        store->wait_for_backup();  // the first frame's backup, written beside the frames
        std::uint64_t writes = store->writes();
        std::uintmax_t size = files_size(dir);
        std::uint64_t frames = 0;
        for (auto _ : state) {
            g.engine->frame(1.0f / 60.0f);
            ++frames;
        }
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["writes"] = static_cast<double>(store->writes() - writes);
        state.counters["bytes_grown"] = static_cast<double>(files_size(dir) - size);
    }
    fs::remove_all(dir);
}
BENCHMARK(QuietFramesWriteNothing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tatami

BENCHMARK_MAIN();
