// A failing disk: a SQLite VFS that fails the n-th write or sync, once or for good. The game goes
// on from memory, says once that progress cannot be saved, tries again later, and a failed flush
// never replaces a good save (or its backup) with a bad one.
#include <gtest/gtest.h>

#include <map>

#include "navigation/move_manager.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "store/child.h"
#include "store/fault_vfs.h"
#include "support/test_game.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;
using Record = std::map<std::string, std::int32_t>;
using test::Faults;
using test::faults;

Record contents(const Store& s) {
    Record r;
    for (auto& [k, v] : s.entries()) r[k] = v;
    return r;
}

// The save at `file` on the failing disk, every fault off; `space`: the disk's size (0: no limit).
std::unique_ptr<SqliteStore> open_faulty(const fs::path& file, std::vector<std::string>& said,
                                         std::uintmax_t space = 0) {
    test::install_fault_vfs();
    faults().off();
    faults().space = space;
    SqliteStore::Options o;
    o.vfs = "fault";
    o.backup_thread = false;  // the backup's writes fail in turn with the flush's, in a fixed order
    o.writer_thread = false;  // and the commits happen inside the flush
    auto r = SqliteStore::open(file, o);
    EXPECT_TRUE(r.store) << r.message;
    if (r.store) r.store->on_message = [&said](const std::string& m) { said.push_back(m); };
    return std::move(r.store);
}

// Closes `store` and opens its save again with every fault off: it holds what the store held.
void expect_kept_on_a_sound_disk(std::unique_ptr<SqliteStore>& store, const fs::path& file) {
    const Record meant = contents(*store);
    store.reset();
    faults().off();
    auto again = SqliteStore::open(file);
    ASSERT_EQ(again.status, SqliteStore::Status::Opened) << again.message;
    EXPECT_EQ(contents(*again.store), meant);
}

TEST(FailingDisk, TheGameGoesOnFromMemorySaysSoOnceAndSavesWhenTheDiskIsBack) {
    test::TempDir dir("faildisk");
    std::vector<std::string> said;
    auto store = open_faulty(dir / "save.db", said);
    ASSERT_TRUE(store);
    {
        test::TestGame g(test::game_data(), store.get());
        g.load("GameScene");
        g.frames(2);
        faults().reset(Faults::Kind::Write, 1, true);  // from now on every write fails
        auto& mm = g.manager<MoveManager>("MoveManager");
        mm.topen[1] = 1;
        g.frames(600);  // ten seconds of play on a dead disk
        EXPECT_EQ(mm.topen[1], 1);
        EXPECT_EQ(store->get("KEY_T1OPEN", 0), 1) << "the record lives on in memory";
        EXPECT_FALSE(store->saving());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("progress cannot be saved just now"), std::string::npos) << said[0];
        EXPECT_LT(faults().failed, 10) << "it tries again later, not every frame";

        faults().off();
        for (int i = 0; i < 2000 && store->unsaved(); ++i) g.frames(1);
        EXPECT_FALSE(store->unsaved()) << "the frame's changes reached the save once the disk was back";
        EXPECT_TRUE(store->saving());
        ASSERT_EQ(said.size(), 2u);
        EXPECT_EQ(said[1], "progress is being saved again");
    }
    store.reset();
    auto again = SqliteStore::open(dir / "save.db");
    ASSERT_TRUE(again.store) << again.message;
    EXPECT_EQ(again.status, SqliteStore::Status::Opened) << again.message;
    EXPECT_EQ(again.store->get("KEY_T1OPEN", 0), 1);
}

// Every write and every sync of two flushes (and their backup and checkpoint) failed in turn, once
// or for good: the save opens as good afterwards with one of the records a flush meant to write, and
// so does the backup.
TEST(FailingDisk, AFailedWriteOrSyncNeverSpoilsTheSaveOrItsBackup) {
    test::TempDir made("faildisk-made");
    Record before;
    {
        SqliteStore::Options o;
        o.checkpoint_pages = 4;  // a checkpoint falls within the flushes below
        auto r = SqliteStore::open(made / "save.db", o);
        ASSERT_TRUE(r.store);
        for (int k = 1; k <= 5; ++k) {
            r.store->set("KEY_T" + std::to_string(k) + "OPEN", 1);
            r.store->flush();
        }
        before = contents(*r.store);
    }
    const std::string main = test::read_text(made / "save.db"),
                      backup = test::read_text(made / "save.db.backup");
    int cases = 0, failed_flushes = 0;
    for (auto kind : {Faults::Kind::Write, Faults::Kind::Sync}) {
        for (bool forever : {false, true}) {
            for (long n = 1; n <= 40; ++n) {
                SCOPED_TRACE(std::string(kind == Faults::Kind::Write ? "write " : "sync ") +
                             std::to_string(n) + (forever ? " and every one after" : " once"));
                test::TempDir dir("faildisk");
                test::write_text(dir / "save.db", main);
                test::write_text(dir / "save.db.backup", backup);
                std::vector<Record> meant{before};
                std::vector<std::string> said;
                {
                    auto store = open_faulty(dir / "save.db", said);
                    ASSERT_TRUE(store);
                    faults().reset(kind, n, forever);
                    for (int k = 6; k <= 9; ++k) {
                        store->set("KEY_T" + std::to_string(k) + "OPEN", 1);
                        store->set("KEY_HAVEITEM" + std::to_string(k), 1);
                        store->flush();
                        meant.push_back(contents(*store));
                    }
                    failed_flushes += static_cast<int>(store->failed_commits());
                    EXPECT_LE(said.size(), 1u);
                    EXPECT_EQ(store->get("KEY_T9OPEN", 0), 1);
                }  // closed while the disk may still be failing
                faults().off();
                ++cases;
                auto r = SqliteStore::open(dir / "save.db");
                ASSERT_TRUE(r.store) << r.message;
                ASSERT_EQ(r.status, SqliteStore::Status::Opened) << r.message;
                Record found = contents(*r.store);
                EXPECT_NE(std::find(meant.begin(), meant.end(), found), meant.end())
                    << "the save holds a record no flush meant to write";
                r.store.reset();
                // The backup, tried as a save of its own.
                fs::copy_file(dir / "save.db.backup", dir / "backup-check.db");
                auto b = SqliteStore::open(dir / "backup-check.db");
                ASSERT_TRUE(b.store) << b.message;
                EXPECT_EQ(b.status, SqliteStore::Status::Opened) << b.message;
                EXPECT_NE(std::find(meant.begin(), meant.end(), contents(*b.store)), meant.end());
            }
        }
    }
    EXPECT_GT(failed_flushes, 0) << "the faults must have hit some flushes";
    std::printf(
        "failing disk: %d cases, %d flushes refused by the disk, every save and backup good afterwards\n",
        cases, failed_flushes);
}

// A disk of 200 KB holding a save of a few pages: without a checkpoint the log alone would fill
// it. When a commit finds the disk full, the log is folded into the save and cut back, and the
// commit is tried again at once: every frame is saved and nothing is ever said.
TEST(FullDisk, ASmallDiskKeepsSavingWhenTheLogFillsIt) {
    test::TempDir dir("fulldisk");
    std::vector<std::string> said;
    auto store = open_faulty(dir / "save.db", said, 200 * 1024);
    ASSERT_TRUE(store);
    SqliteStore& s = *store;
    for (int k = 1; k <= 91; ++k) s.set("KEY_FLAG" + std::to_string(k), 0);
    for (int frame = 0; frame < 3000; ++frame) {
        s.set("KEY_KAKURE", frame % 2 ? 2 : 0);  // a change that is no milestone
        if (frame % 500 == 0) s.set("KEY_FLAG" + std::to_string(1 + frame / 500), 1);
        s.flush();
        ASSERT_FALSE(s.unsaved()) << "frame " << frame << " was not saved: " << (said.empty() ? "" : said[0]);
    }
    EXPECT_GT(faults().full_refusals, 0) << "the log must have filled the disk";
    EXPECT_EQ(said, std::vector<std::string>{});
    expect_kept_on_a_sound_disk(store, dir / "save.db");
}

// A disk of 2 MB that another program fills to the last byte, then frees: the message gives the
// real reason (read before the rollback), and saving resumes within half a second of play.
TEST(FullDisk, AFilledDiskSaysSoAndSavesAgainAsSoonAsRoomIsMade) {
    test::TempDir dir("fulldisk");
    std::vector<std::string> said;
    auto store = open_faulty(dir / "save.db", said, 2 * 1024 * 1024);
    ASSERT_TRUE(store);
    SqliteStore& s = *store;
    std::vector<SaveNotice> shown;  // what the game shows of it
    s.on_notice = [&shown](SaveNotice n) { shown.push_back(n); };
    int frame = 0;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            s.set("KEY_KAKURE", frame);  // a new value every frame (no milestone)
            if (frame % 97 == 0) s.set("KEY_HAVEITEM" + std::to_string(1 + frame / 97 % 30), 1);
            s.flush();
        }
    };
    play(300);
    ASSERT_TRUE(s.saving());
    faults().full = true;
    play(3000);  // fifty seconds of play on a full disk
    EXPECT_FALSE(s.saving());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0],
              "progress cannot be saved just now (the disk is full); the game goes on and keeps trying");
    faults().full = false;
    int waited = 0;
    for (; waited < 1000 && s.unsaved(); ++waited) play(1);
    EXPECT_FALSE(s.unsaved());
    EXPECT_LE(waited, 31) << "saving must resume as soon as room is made";
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], "progress is being saved again");
    EXPECT_EQ(shown, (std::vector<SaveNotice>{SaveNotice::CannotSave, SaveNotice::SavingAgain}));
    expect_kept_on_a_sound_disk(store, dir / "save.db");
}

}  // namespace
}  // namespace tatami
