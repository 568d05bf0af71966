// The save as the player meets it: the real game started as a child process on a real save file,
// killed without warning, started on damaged saves and started twice on one save.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <random>

#include "store/child.h"

namespace tatami {
namespace {

using test::Child;
using test::TempDir;

const std::string kData = TATAMI_SOURCE_DATA;

bool fs_exists(const std::filesystem::path& p) {
    return std::filesystem::exists(p);
}

std::vector<std::string> replay_args(const std::filesystem::path& script, const std::filesystem::path& save) {
    return {"replay", script.string(), "--data", kData, "--save", save.string()};
}

// Reads report lines until a flush that stored `entry` (e.g. "KEY_T1OPEN=1") is reported durable.
bool wait_for_durable(Child& c, const std::string& entry) {
    bool seen = false;
    while (auto l = c.line()) {
        if (l->rfind("begin ", 0) == 0) seen = (" " + *l + " ").find(" " + entry + " ") != std::string::npos;
        if (seen && l->rfind("done ", 0) == 0) return l->find(" ok") != std::string::npos;
    }
    return false;
}

// A script that raises `field` in the game scene, lets a frame end, and then plays on until killed
// (one `frames` line runs at most 36000 frames, so the long run is many of them).
std::string raise_and_play_on(const std::string& field) {
    std::string s = "load GameScene\nframes 1\nset MoveManager." + field + " 1\nframes 1\n";
    for (int i = 0; i < 3000; ++i) s += "frames 36000\n";
    return s;
}

// The game's own check on the next start: the flag came back from the save.
void expect_flag_on_next_start(const TempDir& dir, const std::filesystem::path& save,
                               const std::string& field, const std::string& key) {
    test::write_text(dir / "check.replay", "load GameScene\nframes 1\nexpect MoveManager." + field +
                                               " 1\nexpect store " + key + " 1\n");
    std::string out;
    EXPECT_EQ(test::run_game(replay_args(dir / "check.replay", save), dir / "check.log", &out), 0) << out;
    EXPECT_NE(out.find("2 passed, 0 failed"), std::string::npos) << out;
}

TEST(SaveOnDisk, AFlagSurvivesSigkillRightAfterItsFrame) {
    TempDir dir("kill");
    auto save = dir / "save.db";
    test::write_text(dir / "play.replay", raise_and_play_on("t1open"));
    {
        auto args = replay_args(dir / "play.replay", save);
        args.insert(args.end(), {"--report-flushes", "3"});
        Child game(args, dir / "play.log", true);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(wait_for_durable(game, "KEY_T1OPEN=1")) << game.output();
        game.kill();
        ASSERT_EQ(game.wait(), 128 + SIGKILL) << "the game ended before it was killed: " << game.output();
    }
    expect_flag_on_next_start(dir, save, "t1open", "KEY_T1OPEN");
    EXPECT_EQ(dir.names("save.db.damaged"), std::vector<std::string>{});
}

// The crash harness's own option on a replay that ends by itself: the writer's last lines come
// before the report goes, and the game ends cleanly with every line said.
TEST(SaveOnDisk, AReplayReportingItsFlushesEndsCleanly) {
    TempDir dir("report");
    test::write_text(dir / "play.replay", "load GameScene\nframes 1\nset MoveManager.t2open 1\nframes 2\n");
    auto args = replay_args(dir / "play.replay", dir / "save.db");
    args.insert(args.end(), {"--report-flushes", "3"});
    Child game(args, dir / "play.log", true);
    ASSERT_TRUE(game.started());
    std::vector<std::string> lines;
    while (auto l = game.line()) lines.push_back(*l);
    EXPECT_EQ(game.wait(), 0) << game.output();
    // Every commit begun is reported done, the last one with the raised flag.
    int begun = 0, done = 0;
    std::string last_begin;
    for (const std::string& l : lines) {
        if (l.rfind("begin ", 0) == 0) ++begun, last_begin = l;
        if (l.rfind("done ", 0) == 0) {
            ++done;
            EXPECT_NE(l.find(" ok"), std::string::npos) << l;
        }
    }
    EXPECT_GT(begun, 0);
    EXPECT_EQ(done, begun);
    EXPECT_NE(last_begin.find(" KEY_T2OPEN=1"), std::string::npos) << last_begin;
}

// A replay on a save whose disk takes nothing more (a file size limit of one page, as a disk
// without room): its output says that the last change is lost, and the run fails.
TEST(SaveOnDisk, AReplayWhoseLastChangeCannotBeSavedSaysSoAndFails) {
    TempDir dir("unsaved");
    const auto save = dir / "save.db";
    test::write_text(dir / "make.replay", "load GameScene\nframes 1\nset MoveManager.t4open 1\nframes 2\n");
    std::string out;
    ASSERT_EQ(test::run_game(replay_args(dir / "make.replay", save), dir / "make.log", &out), 0) << out;
    test::write_text(dir / "more.replay",
                     "load GameScene\nframes 1\nset MoveManager.t5open 1\nframes 2\n"
                     "expect MoveManager.t5open 1\n");
    const auto args = replay_args(dir / "more.replay", save);
    std::vector<std::string> all{TATAMI_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto log = dir / "more.log";
    pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails (EFBIG) instead of killing
        rlimit one_page{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &one_page);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    out = test::read_text(log);
    ASSERT_TRUE(WIFEXITED(st)) << out;
    EXPECT_EQ(WEXITSTATUS(st), 1) << out;
    EXPECT_NE(out.find("the save: the last changes could not be saved ("), std::string::npos) << out;
    EXPECT_NE(out.find("); they are lost\n1 passed, 0 failed\n"), std::string::npos) << out;
    test::write_text(dir / "check.replay", "expect store KEY_T4OPEN 1\nexpect store KEY_T5OPEN 0\n");
    EXPECT_EQ(test::run_game(replay_args(dir / "check.replay", save), dir / "check.log", &out), 0) << out;
}

// A real save with lock 4 open, written by the game and closed normally.
std::string real_save(const TempDir& dir) {
    auto save = dir / "made.db";
    test::write_text(dir / "make.replay", "load GameScene\nframes 1\nset MoveManager.t4open 1\nframes 2\n");
    std::string out;
    EXPECT_EQ(test::run_game(replay_args(dir / "make.replay", save), dir / "make.log", &out), 0) << out;
    std::string bytes = test::read_text(save);
    EXPECT_GT(bytes.size(), 4096u);
    return bytes;
}

TEST(SaveOnDisk, ADamagedSaveIsKeptAsideAndTheGameStartsFresh) {
    struct Case {
        const char* what;
        std::string (*make)(const std::string& good);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string&) {
             std::mt19937 rng(7);
             std::string g(8192, '\0');
             for (char& c : g) c = static_cast<char>(rng());
             return g;
         }},
        {"a save truncated to half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir("damaged");
        auto save = dir / "save.db";
        std::string bad = c.make(real_save(dir));
        test::write_text(save, bad);

        std::string out;
        int st = test::run_game({"--headless", "--frames", "3", "--data", kData, "--save", save.string()},
                                dir / "first.log", &out);
        EXPECT_EQ(st, 0) << out;
        EXPECT_NE(out.find("moved to"), std::string::npos) << out;
        EXPECT_NE(out.find(save.string()), std::string::npos) << out;
        // The damaged save, and beside it whatever log files it had (here: only the empty log
        // SQLite made while trying it).
        auto aside = dir.names("save.db.damaged");
        std::erase_if(aside, [](const std::string& n) { return n.ends_with("-wal"); });
        ASSERT_EQ(aside.size(), 1u) << out;
        EXPECT_TRUE(test::read_text(dir / aside[0]) == bad) << "the damaged save must be kept as it was";

        // The fresh save works: a flag raised now is there on the next start, with no more complaint.
        test::write_text(dir / "play.replay",
                         "load GameScene\nframes 1\nset MoveManager.t2open 1\nframes 1\n");
        EXPECT_EQ(test::run_game(replay_args(dir / "play.replay", save), dir / "play.log", &out), 0) << out;
        EXPECT_EQ(out.find("moved to"), std::string::npos) << out;
        expect_flag_on_next_start(dir, save, "t2open", "KEY_T2OPEN");
        EXPECT_EQ(dir.names("save.db.damaged").size(),
                  aside.size() + (fs_exists(dir / (aside[0] + "-wal")) ? 1 : 0));
    }
}

TEST(SaveOnDisk, ASecondCopyOnTheSameSaveIsRefusedAndLeavesItAlone) {
    TempDir dir("second");
    auto save = dir / "save.db";
    test::write_text(dir / "play.replay", raise_and_play_on("t3open"));
    auto args = replay_args(dir / "play.replay", save);
    args.insert(args.end(), {"--report-flushes", "3"});
    Child first(args, dir / "first.log", true);
    ASSERT_TRUE(wait_for_durable(first, "KEY_T3OPEN=1")) << first.output();
    // The first copy only plays quiet frames now, so nothing may change the save's files. (Its
    // backup is its own business: its backup thread may still be writing it.)
    const std::vector<std::string> files = {"save.db", "save.db-wal"};
    std::vector<std::string> before;
    for (auto& f : files) before.push_back(test::read_text(dir / f));

    const std::vector<std::vector<std::string>> seconds = {
        {"--headless", "--frames", "3", "--data", kData, "--save", save.string()},
        replay_args(dir / "play.replay", save),
    };
    for (auto& second : seconds) {
        std::string out;
        EXPECT_EQ(test::run_game(second, dir / "second.log", &out), 1) << out;
        EXPECT_NE(out.find("in use by another copy of tatami"), std::string::npos) << out;
    }
    EXPECT_EQ(dir.names("save.db.damaged"), std::vector<std::string>{});
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(test::read_text(dir / files[i]) == before[i]) << files[i] << " was changed";
    first.kill();
    first.wait();
    expect_flag_on_next_start(dir, save, "t3open", "KEY_T3OPEN");
}

}  // namespace
}  // namespace tatami
