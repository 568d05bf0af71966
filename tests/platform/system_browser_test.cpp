// The desktop's link opener reaps every child it starts: a tap on a link leaves no defunct
// process. A stand-in xdg-open on PATH exits at once; the test waits for each child to end
// without reaping it (waitid with WNOWAIT), so no sleep and no clock is involved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/browser/browser.h"

namespace tatami {
namespace {

// A child of this process that has ended and not been reaped.
bool is_zombie_child(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;  // gone: reaped
    // "pid (comm) S ppid ...": the state and the parent follow the last ')'.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 4 > line.size()) return false;
    char state = line[close + 2];
    int ppid = std::atoi(line.c_str() + close + 4);
    return state == 'Z' && ppid == getpid();
}

int zombies(const std::vector<int>& pids) {
    int n = 0;
    for (int pid : pids) n += is_zombie_child(pid);
    return n;
}

struct FakeOpener : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tatami-opener-" + std::to_string(getpid()));
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    void SetUp() override {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "xdg-open") << "#!/bin/sh\nexit 0\n";
        chmod((dir / "xdg-open").c_str(), 0755);
        setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", old_path.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    // Blocks until the child has ended, leaving it for the opener to reap.
    static void wait_ended(int pid) {
        siginfo_t info{};
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
    }
};

TEST_F(FakeOpener, EveryLinkTapsChildIsReapedByTheNextOpenAndTheRestAtTheEnd) {
    std::vector<int> started;
    {
        SystemBrowser b;
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(b.open("https://tatami-game.example/privacy"));
            ASSERT_FALSE(b.pending().empty());
            started.push_back(b.pending().back());
            wait_ended(started.back());
            // Only the latest may still wait for its reaping; every earlier one is gone.
            EXPECT_EQ(zombies(started), 1) << "after open " << i + 1;
            EXPECT_EQ(b.pending().size(), 1u);
        }
        // An address that is refused opens nothing, but still reaps what has finished.
        EXPECT_FALSE(b.open("http://tatami-game.example/"));
        EXPECT_EQ(zombies(started), 0);
        EXPECT_TRUE(b.pending().empty());
        ASSERT_TRUE(b.open("https://tatami-game.example/store"));
        started.push_back(b.pending().back());
        wait_ended(started.back());
    }
    EXPECT_EQ(zombies(started), 0) << "the opener's end reaps the children that have finished";
}

}  // namespace
}  // namespace tatami
