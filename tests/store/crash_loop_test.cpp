// Crash loops: the game plays a scripted game on a real save as a child process and reports each
// end-of-frame flush; it is killed with SIGKILL at a random moment (after some flushes, during a new
// game's delete-all, during a WAL checkpoint, during a backup), restarted on the same save, and the
// save must open as good, pass SQLite's integrity check, and hold exactly the record of the last
// reported flush, or of the one that was under way: never a mix of two frames.
//
// TATAMI_CRASH_TRIALS sets the number of trials (100 by default, 30 in the sanitizer build;
// tools/crash-loop.sh runs 2,000).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

#include "platform/store/sqlite/sqlite_store.h"
#include "store/child.h"

namespace tatami {
namespace {

using Record = std::map<std::string, std::int32_t>;

// The sanitizer build starts a much slower child: CI runs 100 trials in the plain build and 30 there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

int env_count(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

// "begin N wiped=0 KEY=1 KEY=0 ..." -> the record.
Record parse_begin(const std::string& line) {
    Record r;
    std::istringstream in(line);
    std::string w;
    in >> w >> w >> w;  // begin, N, wiped=
    while (in >> w) {
        auto eq = w.find('=');
        r[w.substr(0, eq)] = std::atoi(w.c_str() + eq + 1);
    }
    return r;
}

Record contents(const Store& s) {
    Record r;
    for (auto& [k, v] : s.entries()) r[k] = v;
    return r;
}

std::string integrity_check(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* o, int, char** v, char**) {
                *static_cast<std::string*>(o) += v[0] ? v[0] : "NULL";
                return 0;
            },
            &out, nullptr);
    }
    sqlite3_close_v2(db);
    return out;
}

enum Moment { AfterFlushes, DuringNewGame, DuringCheckpoint, DuringBackup, kMoments };
const char* kMomentNames[] = {"after some flushes", "during a new game", "during a checkpoint",
                              "during a backup"};

TEST(CrashLoop, EveryKillLeavesTheLastReportedFrameOrTheNextWhole) {
    const int trials = env_count("TATAMI_CRASH_TRIALS", kSanitized ? 30 : 100);
    test::TempDir dir("crash");
    const auto save = dir / "save.db";
    std::mt19937 rng(20261223);
    Record durable;  // what the save must hold at least: the last flush reported done
    int failures = 0, kills[kMoments] = {}, in_flight_found = 0;
    for (int trial = 0; trial < trials && failures < 5; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const Moment moment = static_cast<Moment>(trial % kMoments);
        const int after = 1 + static_cast<int>(rng() % 40);
        std::optional<Record> pending;
        {
            test::Child game({"crash-play", std::to_string(rng()), "--data", TATAMI_SOURCE_DATA, "--save",
                              save.string(), "--report-flushes", "3"},
                             dir / "child.log", true);
            ASSERT_TRUE(game.started());
            int done = 0;
            bool triggered = false;
            while (!triggered) {
                auto l = game.line();
                if (!l) break;
                if (l->rfind("begin ", 0) == 0) {
                    pending = parse_begin(*l);
                    triggered =
                        moment == DuringNewGame && done > 0 && l->find(" wiped=1") != std::string::npos;
                } else if (l->rfind("done ", 0) == 0) {
                    if (l->find(" ok") != std::string::npos) durable = *pending;
                    pending.reset();
                    triggered = moment == AfterFlushes && ++done >= after;
                    if (moment != AfterFlushes) ++done;
                } else if (l->rfind("house ", 0) == 0) {
                    triggered = (moment == DuringCheckpoint && *l == "house checkpoint begin") ||
                                (moment == DuringBackup && done >= after && *l == "house backup begin");
                }
            }
            game.kill();
            int st = game.wait();
            // What the game reported before it died but we had not read yet.
            while (auto l = game.line()) {
                if (l->rfind("begin ", 0) == 0) {
                    pending = parse_begin(*l);
                } else if (l->rfind("done ", 0) == 0) {
                    if (l->find(" ok") != std::string::npos) durable = *pending;
                    pending.reset();
                }
            }
            std::string out = game.output();
            ASSERT_TRUE(triggered) << "the game ended before the moment came (status " << st << "): " << out;
            ASSERT_EQ(st, 128 + SIGKILL) << out;
            ++kills[moment];
            if (out.find("damaged") != std::string::npos || out.find("missing") != std::string::npos) {
                ADD_FAILURE() << "the start of this trial found the save damaged: " << out;
                ++failures;
            }
        }
        // The restart: the game's own open must find a good save holding one whole frame's record.
        {
            auto r = SqliteStore::open(save);
            ASSERT_TRUE(r.store) << r.message;
            EXPECT_EQ(r.status, SqliteStore::Status::Opened) << r.message;
            Record found = contents(*r.store);
            if (found == durable) {
            } else if (pending && found == *pending) {
                ++in_flight_found;
                durable = found;
            } else {
                ADD_FAILURE() << kMomentNames[moment]
                              << ": the save holds neither the last reported frame nor "
                              << "the one under way";
                ++failures;
                durable = found;
            }
        }
        std::string check = integrity_check(save);
        if (check != "ok") {
            ADD_FAILURE() << "integrity_check: " << check;
            ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
    std::printf(
        "crash loop: %d trials, %d failures; killed %d %s, %d %s, %d %s, %d %s; the frame under way was "
        "found whole %d times\n",
        trials, failures, kills[0], kMomentNames[0], kills[1], kMomentNames[1], kills[2], kMomentNames[2],
        kills[3], kMomentNames[3], in_flight_found);
}

}  // namespace
}  // namespace tatami
