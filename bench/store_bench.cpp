// The save store in the frame loop.
//   build/bench/store_bench
// NavigationFrame: one frame of the navigation upkeep (MoveManager::update, which writes its 27
//   keys) and the end-of-frame flush, on a MemoryStore; counts heap allocations per frame.
// SqliteFlushOneKey/milestone:M/writer:W: the game thread's cost of the end-of-frame flush of a
//   frame that changed one key, on a real save file (WAL, synchronous=FULL): p50, p99, p99.9 and
//   max over the iterations; writer:1 as the game plays (the writer thread commits), writer:0 the
//   flush committing itself, side by side. milestone:1 when each change is a milestone (a flag set
//   or cleared), which also rewrites the backup. loss_*_ms: how long a frame stays handed in but
//   not yet durable, the window a SIGKILL can lose.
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

#include "alloc_count.h"
#include "bench_game.h"
#include "navigation/move_manager.h"
#include "platform/store/sqlite/sqlite_store.h"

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
        // Arg 1: 0 a change that is no milestone (2 <-> 3, no flag set or cleared); 1 a lock
        // opening and closing, each a milestone that also rewrites the backup. Arg 2: 1 the
        // writer thread commits (as the game plays), 0 the flush commits itself.
        const bool milestone = state.range(0) == 1;
        SqliteStore::Options o;
        o.writer_thread = state.range(1) == 1;
        auto r = SqliteStore::open(dir / "save.db", o);
        if (!r.store) {
            state.SkipWithError(r.message.c_str());
            return;
        }
        auto store = std::move(r.store);
        bench::BenchGame g(*store);  // the whole record is in the save, as in play
        KeyId k = store->key(milestone ? "KEY_T1OPEN" : "KEY_KAKURE");
        constexpr std::size_t kKept = 1 << 18;
        std::vector<double> us;
        us.reserve(kKept);
        // The loss window: from the moment a frame is handed in until it is durable. A kill
        // loses exactly the frames inside it.
        std::vector<std::chrono::steady_clock::time_point> handed(kKept), durable(kKept);
        std::uint64_t first = 0, frames = 0, marked = 0;
        store->wait_for_backup();
        store->on_durable = [&](std::uint64_t n) {
            auto now = std::chrono::steady_clock::now();
            for (; marked < n; ++marked)
                if (marked >= first && marked - first < kKept) durable[marked - first] = now;
        };
        store->set(k, 5);
        store->flush();  // frame numbers from here on count this one
        store->wait_for_writer();
        first = marked = store->writes();  // frames handed in so far
        std::int32_t v = milestone ? 0 : 2;
        std::uint64_t backups = store->backups(), commits = store->commits();
        for (auto _ : state) {
            v ^= 1;
            auto t0 = std::chrono::steady_clock::now();
            if (frames < kKept) handed[frames] = t0;
            store->set(k, v);
            store->flush();
            auto t1 = std::chrono::steady_clock::now();
            ++frames;
            if (us.size() < us.capacity())
                us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        store->wait_for_backup();
        std::sort(us.begin(), us.end());
        auto pct = [](const std::vector<double>& s, double p) {
            return s.empty() ? 0.0 : s[static_cast<std::size_t>(p * static_cast<double>(s.size() - 1))];
        };
        state.counters["p50_us"] = pct(us, 0.50);
        state.counters["p99_us"] = pct(us, 0.99);
        state.counters["p999_us"] = pct(us, 0.999);
        state.counters["max_us"] = us.empty() ? 0.0 : us.back();
        std::vector<double> window;
        for (std::uint64_t i = 0; i < std::min<std::uint64_t>(frames, kKept); ++i)
            window.push_back(std::chrono::duration<double, std::milli>(durable[i] - handed[i]).count());
        std::sort(window.begin(), window.end());
        state.counters["loss_p50_ms"] = pct(window, 0.50);
        state.counters["loss_p99_ms"] = pct(window, 0.99);
        state.counters["loss_max_ms"] = window.empty() ? 0.0 : window.back();
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["commits"] = static_cast<double>(store->commits() - commits);
        state.counters["backups"] = static_cast<double>(store->backups() - backups);
        if (store->failed_commits() != 0) state.SkipWithError("a commit failed");
        store->on_durable = nullptr;
    }
    fs::remove_all(dir);
}
BENCHMARK(SqliteFlushOneKey)
    ->ArgNames({"milestone", "writer"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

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
        g.host.step(1.0f / 60.0f);
        store->wait_for_backup();  // the first frame's backup, written beside the frames
        std::uint64_t writes = store->writes();
        std::uintmax_t size = files_size(dir);
        std::uint64_t frames = 0;
        for (auto _ : state) {
            g.host.step(1.0f / 60.0f);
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
