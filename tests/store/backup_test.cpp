// The known-good backup: written at milestones only, restored when the save is damaged or lost.
#include <gtest/gtest.h>

#include "platform/store/sqlite/sqlite_store.h"
#include "store/child.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;
using Status = SqliteStore::Status;

// Which flushes write a backup: one that changes how many keys hold 1, or deletes every key.
TEST(Backup, WrittenAtMilestonesOnly) {
    test::TempDir dir("backup");
    auto r = SqliteStore::open(dir / "save.db");
    ASSERT_TRUE(r.store);
    SqliteStore& s = *r.store;
    struct Step {
        const char* what;
        void (*change)(SqliteStore&);
        bool milestone;
    };
    const Step steps[] = {
        {"the first flush of a save without a backup", [](SqliteStore& s) { s.set("KEY_T1OPEN", 0); }, true},
        {"a value that sets no flag", [](SqliteStore& s) { s.set("KEY_KAKURE", 2); }, false},
        {"a zero written", [](SqliteStore& s) { s.set("KEY_T2OPEN", 0); }, false},
        {"a lock opening", [](SqliteStore& s) { s.set("KEY_T1OPEN", 1); }, true},
        {"an item found", [](SqliteStore& s) { s.set("KEY_HAVEITEM3", 1); }, true},
        {"a reset to 0", [](SqliteStore& s) { s.set("KEY_HAVEITEM3", 0); }, true},
        {"a new game",
         [](SqliteStore& s) {
             s.delete_all();
             s.set("KEY_DATE2", 1);
         },
         true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        std::uint64_t before = s.backups();
        st.change(s);
        s.flush();
        s.wait_for_backup();
        EXPECT_EQ(s.backups() - before, st.milestone ? 1u : 0u);
    }
    // The backup is a save of its own holding the last milestone's record.
    fs::copy_file(SqliteStore::backup_path(dir / "save.db"), dir / "copy.db");
    auto b = SqliteStore::open(dir / "copy.db");
    ASSERT_TRUE(b.store) << b.message;
    EXPECT_EQ(b.status, Status::Opened) << b.message;
    EXPECT_EQ(b.store->entries(), (std::vector<std::pair<std::string, std::int32_t>>{{"KEY_DATE2", 1}}));
}

TEST(Backup, ALostSaveComesBackFromItAndStrayLogsAreKeptAside) {
    test::TempDir dir("backup");
    {
        auto r = SqliteStore::open(dir / "save.db");
        ASSERT_TRUE(r.store);
        r.store->set("KEY_T7OPEN", 1);
        r.store->flush();
    }  // closing waits for the backup
    fs::remove(dir / "save.db");
    test::write_text(dir / "save.db-wal", "a log without its save");
    auto r = SqliteStore::open(dir / "save.db");
    ASSERT_TRUE(r.store) << r.message;
    EXPECT_EQ(r.status, Status::Restored) << r.message;
    EXPECT_NE(r.message.find("was missing; the progress was restored from the backup"), std::string::npos)
        << r.message;
    EXPECT_NE(r.message.find("journal files without their save were moved to"), std::string::npos)
        << r.message;
    EXPECT_EQ(r.store->get("KEY_T7OPEN", 0), 1);
    auto strays = dir.names("save.db.damaged");
    ASSERT_EQ(strays.size(), 1u);
    EXPECT_EQ(test::read_text(dir / strays[0]), "a log without its save");
}

// The game itself: a lock opened, the save damaged while the game was away, the next start brings
// the lock back from the backup and says so.
TEST(Backup, TheGameRestoresADamagedSaveFromItsBackup) {
    test::TempDir dir("backup-game");
    const auto save = dir / "save.db";
    const std::vector<std::string> args = {
        "replay", (dir / "s.replay").string(), "--data", TATAMI_SOURCE_DATA, "--save", save.string()};
    test::write_text(dir / "s.replay", "load GameScene\nframes 1\nset MoveManager.t5open 1\nframes 1\n");
    std::string out;
    ASSERT_EQ(test::run_game(args, dir / "a.log", &out), 0) << out;
    test::write_text(save, std::string(16384, '\x5a'));
    test::write_text(dir / "s.replay", "load GameScene\nframes 1\nexpect MoveManager.t5open 1\n");
    ASSERT_EQ(test::run_game(args, dir / "b.log", &out), 0) << out;
    EXPECT_NE(out.find("is damaged"), std::string::npos) << out;
    EXPECT_NE(out.find("restored from the backup"), std::string::npos) << out;
    EXPECT_NE(out.find("1 passed, 0 failed"), std::string::npos) << out;
}

}  // namespace
}  // namespace tatami
