// The writer thread: frames handed in faster than the disk takes them are coalesced, yet every
// commit holds the content after one whole frame, in order, and the last frame is in the save once
// the store closes. (The crash loop kills the game while its writer commits.)
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <random>

#include "platform/store/sqlite/sqlite_store.h"
#include "store/child.h"

namespace tatami {
namespace {

using Record = std::map<std::string, std::int32_t>;

Record record_of(const Entries& e) {
    return Record(e.begin(), e.end());
}

// Keeps the content of every commit (it runs on the writer thread).
struct Commits : FlushWatch {
    std::mutex m;
    std::vector<Record> seen;
    void before_persist(const Entries& content, bool) override {
        std::lock_guard<std::mutex> l(m);
        seen.push_back(record_of(content));
    }
    void after_persist(bool) override {}
    void housekeeping(const char*, bool) override {}
};

TEST(Writer, CoalescedCommitsHoldWholeFramesInOrder) {
    test::TempDir dir("writer");
    std::vector<Record> frames;  // the content after each frame, as the game thread left it
    Commits commits;
    std::uint64_t made = 0;
    {
        auto r = SqliteStore::open(dir / "save.db");
        ASSERT_TRUE(r.store) << r.message;
        SqliteStore& s = *r.store;
        s.watch_flushes(&commits);
        std::mt19937 rng(5);
        for (int f = 0; f < 3000; ++f) {
            // Several keys a frame, sometimes a new game: a mix of two frames would show.
            for (int n = 0; n < 4; ++n) s.set("KEY_T" + std::to_string(1 + rng() % 25) + "OPEN", f);
            if (rng() % 300 == 0) {
                s.delete_all();
                s.set("KEY_DATE2", f);
            }
            s.flush();
            frames.push_back(record_of(s.entries()));
        }
        s.wait_for_writer();
        EXPECT_FALSE(s.unsaved());
        made = s.commits();
    }
    EXPECT_LT(made, frames.size()) << "frames handed in while the writer was busy are coalesced";
    // Every commit is the content after one frame, each later than the one before.
    std::size_t at = 0;
    for (const Record& c : commits.seen) {
        while (at < frames.size() && frames[at] != c) ++at;
        ASSERT_LT(at, frames.size()) << "a commit held a record no frame ended with, or came out of order";
    }
    auto again = SqliteStore::open(dir / "save.db");
    ASSERT_TRUE(again.store) << again.message;
    EXPECT_EQ(record_of(again.store->entries()), frames.back());
}

}  // namespace
}  // namespace tatami
