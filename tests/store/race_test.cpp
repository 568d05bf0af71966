// Two copies of the game started together on one save (a double click): on a missing save, on an
// existing one, and on a backup whose save is gone. Every trial must end with exactly one copy
// playing and the other saying that the save is in use, a save that passes the full check at the
// next start, and nothing lost: the progress the save held and the flag the playing copy raised.
//
// TATAMI_RACE_TRIALS sets the trials per case (20 by default, 8 in the sanitizer build;
// tools/race-run.sh runs 150).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/store/sqlite/sqlite_store.h"
#include "store/child.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;
using Status = SqliteStore::Status;

// Reads report lines until a flush that stored `entry` is reported durable; false when the copy
// ended (or closed its report) first.
bool wait_for_durable(test::Child& c, const std::string& entry) {
    bool seen = false;
    while (auto l = c.line()) {
        if (l->rfind("begin ", 0) == 0) seen = (" " + *l + " ").find(" " + entry + " ") != std::string::npos;
        if (seen && l->rfind("done ", 0) == 0 && l->find(" ok") != std::string::npos) return true;
    }
    return false;
}

std::string raise_and_play_on(int lock) {
    std::string s =
        "load GameScene\nframes 1\nset MoveManager.t" + std::to_string(lock) + "open 1\nframes 1\n";
    for (int i = 0; i < 3000; ++i) s += "frames 36000\n";
    return s;
}

enum Start { MissingSave, ExistingSave, BackupOnly, kStarts };
const char* kStartNames[] = {"a missing save", "an existing save", "a backup without its save"};

TEST(TwoCopies, StartedTogetherExactlyOnePlaysAndNothingIsLost) {
    const char* env = std::getenv("TATAMI_RACE_TRIALS");
#if defined(__SANITIZE_ADDRESS__)
    const int def = 8;  // the sanitizer build starts a much slower child
#else
    const int def = 20;
#endif
    const int trials = env && *env ? std::atoi(env) : def;
    int failures = 0;
    for (int start = 0; start < kStarts; ++start) {
        int first_played = 0;
        for (int trial = 0; trial < trials && failures < 5; ++trial) {
            SCOPED_TRACE(std::string(kStartNames[start]) + ", trial " + std::to_string(trial));
            test::TempDir dir("race");
            const fs::path save = dir / "save.db";
            if (start != MissingSave) {  // lock 4 open, with its backup
                auto r = SqliteStore::open(save);
                ASSERT_TRUE(r.store) << r.message;
                r.store->set("KEY_T4OPEN", 1);
                r.store->flush();
            }
            if (start == BackupOnly) fs::remove(save);
            for (int copy : {1, 2})
                test::write_text(dir / (std::to_string(copy) + ".replay"), raise_and_play_on(copy));
            auto args = [&](int copy) {
                return std::vector<std::string>{
                    "replay",           (dir / (std::to_string(copy) + ".replay")).string(),
                    "--data",           TATAMI_SOURCE_DATA,
                    "--save",           save.string(),
                    "--report-flushes", "3"};
            };
            test::Child a(args(1), dir / "1.log", true), b(args(2), dir / "2.log", true);
            ASSERT_TRUE(a.started() && b.started());
            const bool a_plays = wait_for_durable(a, "KEY_T1OPEN=1");
            const bool b_plays = wait_for_durable(b, "KEY_T2OPEN=1");
            test::Child& refused = a_plays ? b : a;
            test::Child& player = a_plays ? a : b;
            if (a_plays == b_plays) {
                ADD_FAILURE() << (a_plays ? "both copies played" : "neither copy played") << ":\n"
                              << a.output() << "\n"
                              << b.output();
                ++failures;
                continue;
            }
            first_played += a_plays ? 1 : 0;
            const int st = refused.wait();
            const std::string said = refused.output();
            EXPECT_EQ(st, 1) << said;
            EXPECT_NE(said.find("is in use by another copy of tatami"), std::string::npos) << said;
            const std::string played = player.output();
            player.kill();
            player.wait();
            EXPECT_EQ(played.find("damaged"), std::string::npos) << played;

            auto r = SqliteStore::open(save);
            ASSERT_TRUE(r.store) << r.message;
            EXPECT_EQ(r.status, Status::Opened) << r.message;
            EXPECT_EQ(r.store->get(a_plays ? "KEY_T1OPEN" : "KEY_T2OPEN", 0), 1)
                << "the player's flag was lost";
            EXPECT_EQ(r.store->get(a_plays ? "KEY_T2OPEN" : "KEY_T1OPEN", 0), 0);
            if (start != MissingSave) {
                EXPECT_EQ(r.store->get("KEY_T4OPEN", 0), 1) << "the saved progress was lost";
            }
            EXPECT_EQ(dir.names("save.db.damaged"), std::vector<std::string>{});
            if (::testing::Test::HasFailure()) ++failures;
        }
        std::printf("two copies on %s: %d trials, the first started played %d times\n", kStartNames[start],
                    trials, first_played);
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tatami
