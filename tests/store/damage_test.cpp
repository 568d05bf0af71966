// Damaged saves. A save is made by a history of flushes and "crashed" (its files taken while the
// game still held them, as a kill leaves them); then it is damaged in one of many ways and opened
// twice. The save must never crash or hang the game, never be taken with a record that no flush
// wrote, keep the damaged files aside together, say what happened, and behave the same on the
// second start. Where a backup exists, the progress comes back from it.
//
// TATAMI_DAMAGE_CASES sets the number of random cases per kind (6 by default; tools/damage-run.sh
// runs 2,000).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "platform/store/sqlite/sqlite_store.h"
#include "store/child.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;
using Record = std::map<std::string, std::int32_t>;
using Status = SqliteStore::Status;

// Collects the entries into a sorted map, so two records compare equal whenever their keys and
// values match, whatever order entries() lists them in.
Record contents(const Store& s) {
    Record r;
    for (auto& [k, v] : s.entries()) r[k] = v;
    return r;
}

// The files of one save as a kill leaves them.
struct Crashed {
    // The raw bytes of the files, not their paths, so a test can damage a copy and lay it out in a
    // directory of its own.
    std::string main, wal, backup;
    std::vector<Record> history;  // every record a flush made durable, oldest first
    // The record of the last flush that raised the backup count, which is what a restore has to
    // bring back.
    Record backup_record;
};

// Plays `flushes` frames of random progress (a new game in the middle) on a save in `dir`, and
// takes its files while it is still open.
Crashed make_crashed(const fs::path& dir, unsigned seed, int flushes) {
    Crashed c;
    // A fixed seed makes the same history of records on each run.
    std::mt19937 rng(seed);
    fs::path file = dir / ("made-" + std::to_string(seed) + ".db");
    SqliteStore::Options o;
    o.checkpoint_pages = 12;  // so that both the save and its log hold frames
    auto r = SqliteStore::open(file, o);
    EXPECT_TRUE(r.store) << r.message;
    SqliteStore& s = *r.store;
    // The record found on opening comes first, before any flush, so a damaged save that falls back
    // to that state also counts as known.
    c.history.push_back(contents(s));
    for (int i = 0; i < flushes; ++i) {
        // With 80 flushes this happens at i = 40. The records after it are built up again from
        // nothing, so the history holds two separate games.
        if (i == flushes / 2) {
            s.delete_all();
            s.set("KEY_DATE2", 1);
        }
        // Each lock opens with a chance of one in four per flush. Otherwise its present value is
        // written back, so an open lock stays open until the new game, and all 25 keys exist after
        // the first flush.
        for (int k = 1; k <= 25; ++k)
            s.set("KEY_T" + std::to_string(k) + "OPEN",
                  rng() % 4 == 0 ? 1 : s.get("KEY_T" + std::to_string(k) + "OPEN", 0));
        s.set("KEY_HAVEITEM" + std::to_string(1 + rng() % 30), 1);
        // The count is read before the flush and compared only after wait_for_backup(), because a
        // backup still being written would otherwise be missed and backup_record would name an
        // older frame.
        std::uint64_t backups = s.backups();
        s.flush();
        s.wait_for_backup();
        c.history.push_back(contents(s));
        if (s.backups() > backups) c.backup_record = c.history.back();
    }
    // The history is only a fair list of durable records if no flush failed. The checkpoint
    // expected next shows that part of the progress has reached the main file.
    EXPECT_EQ(s.failed_writes(), 0u);
    EXPECT_GT(s.checkpoints(), 0u);
    // The files are read while the store is still open: closing an SQLite database normally folds
    // the log into the main file and removes it, which is not what a kill leaves.
    c.main = test::read_text(file);
    c.wal = test::read_text(fs::path(file.string() + "-wal"));
    c.backup = test::read_text(SqliteStore::backup_path(file));
    EXPECT_FALSE(c.wal.empty());
    return c;
}

// Reduces the files kept aside to one name per damaged save, by dropping each name that ends in a
// log suffix. A save moved together with its -wal therefore counts once.
std::set<std::string> aside_bases(const test::TempDir& dir) {
    std::set<std::string> out;
    for (auto& n : dir.names("save.db.damaged")) {
        bool companion = false;
        for (const char* sfx : {"-wal", "-journal", "-shm"})
            companion |= n.size() > std::strlen(sfx) &&
                         n.compare(n.size() - std::strlen(sfx), std::string::npos, sfx) == 0;
        if (!companion) out.insert(n);
    }
    return out;
}

// Rewrites a save through SQLite itself: its pages stay valid, its meaning changes.
void rewrite(const fs::path& file, const std::string& sql) {
    // A -wal lying beside the file is read as part of the database, so the edit applies on top of
    // the last flush. Without the create flag, a missing file is an error instead of a new empty
    // database.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << sql << ": " << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close_v2(db);
}

// Tallies that open_and_judge adds to, so one Outcome can sum up many cases.
struct Outcome {
    int opened_latest = 0, opened_older = 0, restored = 0, fresh = 0;
};

// Opens the damaged save in `dir` twice and checks every promise; `wal` says whether a -wal file
// lay beside it.
void open_and_judge(const test::TempDir& dir, const Crashed& c, bool with_backup, Outcome& out) {
    const fs::path save = dir / "save.db";
    // The bytes are taken before the first open, since that open may move the files away or write
    // to them.
    const std::string damaged = test::read_text(save);
    std::map<std::string, std::string> companions;
    for (const char* sfx : {"-wal", "-journal"})
        if (fs::exists(save.string() + sfx)) companions[sfx] = test::read_text(save.string() + sfx);
    Record found;
    Status status;
    {
        // This store closes at the end of the block, so the second open further down starts again
        // from the files on disk.
        auto r = SqliteStore::open(save);
        ASSERT_TRUE(r.store) << r.message;
        status = r.status;
        found = contents(*r.store);
        auto bases = aside_bases(dir);
        switch (status) {
            case Status::Opened: {
                EXPECT_TRUE(r.message.empty()) << r.message;
                EXPECT_TRUE(bases.empty());
                // Damage may cost the latest flushes, for example when the end of the log is cut
                // off, so any whole record from the history is accepted, but never a mixture.
                bool known = std::find(c.history.begin(), c.history.end(), found) != c.history.end();
                ASSERT_TRUE(known) << "a damaged save was taken with a record no flush wrote";
                (found == c.history.back() ? out.opened_latest : out.opened_older)++;
                break;
            }
            case Status::Restored:
            case Status::MovedAside: {
                EXPECT_NE(r.message.find("is damaged ("), std::string::npos) << r.message;
                EXPECT_NE(r.message.find("moved to"), std::string::npos) << r.message;
                ASSERT_EQ(bases.size(), 1u) << r.message;
                const std::string base = *bases.begin();
                EXPECT_TRUE(test::read_text(dir / base) == damaged)
                    << "the damaged save must be kept as it was";
                // Only the logs that lay there before the open are compared, each under the moved
                // save's new name plus its own suffix.
                for (auto& [sfx, bytes] : companions)
                    EXPECT_TRUE(test::read_text(dir / (base + sfx)) == bytes)
                        << sfx << " must be kept beside it";
                if (status == Status::Restored) {
                    ASSERT_TRUE(with_backup) << r.message;
                    EXPECT_NE(r.message.find("restored from the backup"), std::string::npos) << r.message;
                    EXPECT_EQ(found, c.backup_record);
                    ++out.restored;
                } else {
                    // The tests never damage the backup itself, so starting afresh is right only
                    // when none was laid out.
                    EXPECT_FALSE(with_backup) << "a good backup was there: " << r.message;
                    EXPECT_NE(r.message.find("a new game record was started"), std::string::npos)
                        << r.message;
                    EXPECT_TRUE(found.empty());
                    ++out.fresh;
                }
                break;
            }
            default:
                // A fatal failure returns from this function only. The caller has to check for it
                // before it goes on.
                FAIL() << "unexpected status: " << r.message;
        }
    }
    // The second start: the same record, nothing more to say, nothing more moved.
    auto before = aside_bases(dir);
    auto again = SqliteStore::open(save);
    ASSERT_TRUE(again.store) << again.message;
    EXPECT_EQ(again.status, Status::Opened) << again.message;
    EXPECT_EQ(contents(*again.store), found);
    EXPECT_EQ(aside_bases(dir), before);
}

void lay_out(const test::TempDir& dir, const std::string& main, const std::optional<std::string>& wal,
             const std::string* backup) {
    test::write_text(dir / "save.db", main);
    // No value means no log file at all, while an empty string would still create a file of zero
    // bytes.
    if (wal) test::write_text(dir / "save.db-wal", *wal);
    if (backup) test::write_text(dir / "save.db.backup", *backup);
}

// The two crashed saves are made once and shared by the tests, which must only read them and
// damage copies.
class Damage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        made_ = new test::TempDir("damage-made");
        good_ = new Crashed(make_crashed(made_->path, 11, 80));
        // Another seed gives another history, so this save's log belongs to a different database
        // than good_.
        foreign_ = new Crashed(make_crashed(made_->path, 12, 80));
    }
    static void TearDownTestSuite() {
        delete good_;
        delete foreign_;
        delete made_;
    }
    static test::TempDir* made_;
    static Crashed* good_;
    static Crashed* foreign_;
};
test::TempDir* Damage::made_ = nullptr;
Crashed* Damage::good_ = nullptr;
Crashed* Damage::foreign_ = nullptr;

// The baseline for the other tests: undamaged, the pair of files gives back the last flush without
// any backup to help.
TEST_F(Damage, TheCrashedSaveItselfOpensWithItsLastFlush) {
    test::TempDir dir("damage");
    lay_out(dir, good_->main, good_->wal, nullptr);
    auto r = SqliteStore::open(dir / "save.db");
    ASSERT_TRUE(r.store);
    EXPECT_EQ(r.status, Status::Opened) << r.message;
    EXPECT_EQ(contents(*r.store), good_->history.back());
}

// Pages that SQLite finds perfectly valid, with a meaning no flush gave them.
TEST_F(Damage, ARewrittenSaveIsNotTakenForGood) {
    // The edits change values, the stored sum, the tables or the header numbers. Flush values here
    // are 0 or 1, so 1 - value always changes one and 7 is never a real one.
    const char* edits[] = {
        "UPDATE prefs SET value = 1 - value WHERE rowid = (SELECT min(rowid) FROM prefs)",
        "INSERT OR REPLACE INTO prefs (key, value) VALUES ('KEY_T17OPEN', 7)",
        "DELETE FROM prefs WHERE rowid = (SELECT max(rowid) FROM prefs)",
        "UPDATE integrity SET sum = sum + 1",
        "DELETE FROM integrity",
        "ALTER TABLE prefs ADD COLUMN extra INTEGER",
        "CREATE TABLE other (x)",
        "DROP TABLE integrity",
        "CREATE INDEX by_value ON prefs (value)",
        "PRAGMA application_id = 7",
        "PRAGMA user_version = 0",
    };
    for (bool with_backup : {false, true}) {
        for (const char* sql : edits) {
            SCOPED_TRACE(std::string(sql) + (with_backup ? " (with a backup)" : ""));
            test::TempDir dir("damage");
            lay_out(dir, good_->main, good_->wal, with_backup ? &good_->backup : nullptr);
            rewrite(dir / "save.db", sql);
            Outcome o;
            open_and_judge(dir, *good_, with_backup, o);
            // Even a record that happens to equal an earlier flush must not be accepted here.
            EXPECT_EQ(o.opened_latest + o.opened_older, 0) << "taken for a good save";
        }
    }
}

// kKinds is the count and must stay last. The order has to match kKindNames, which is indexed by
// these values.
enum Kind { FlipBytes, Garbage16, Truncate, ZeroPage, MissingWal, ForeignWal, Schema, EmptyFile, kKinds };
const char* kKindNames[] = {"flipped bytes",  "16 bytes of garbage", "truncation",         "a zeroed page",
                            "a missing -wal", "a foreign -wal",      "a different schema", "an empty file"};

TEST_F(Damage, EveryKindOfDamageKeepsEveryPromise) {
    const char* env = std::getenv("TATAMI_DAMAGE_CASES");
    const int cases = env && *env ? std::atoi(env) : 6;
    // All kinds draw from this one sequence, so another number of cases also changes the damage
    // done in the later kinds.
    std::mt19937 rng(4242);
    const char* schema_edits[] = {"ALTER TABLE prefs ADD COLUMN extra INTEGER", "CREATE TABLE other (x)",
                                  "DROP TABLE integrity", "ALTER TABLE prefs RENAME TO prefs2",
                                  "CREATE INDEX by_value ON prefs (value)"};
    for (int kind = 0; kind < kKinds; ++kind) {
        Outcome o;
        // An ASSERT in open_and_judge leaves only that function, so the loop itself has to stop
        // after a fatal failure.
        for (int i = 0; i < cases && !HasFatalFailure(); ++i) {
            SCOPED_TRACE(std::string(kKindNames[kind]) + ", case " + std::to_string(i));
            test::TempDir dir("damage");
            std::string main = good_->main;
            std::optional<std::string> wal = good_->wal;
            const bool with_backup = rng() % 2 == 0;
            // Refers to the string inside wal when the log is chosen, so it must not be used once
            // wal is reset or replaced.
            std::string& target = (wal && rng() % 2 == 0) ? *wal : main;
            // Picks an offset that leaves room for n bytes: with 100 bytes and n = 16 it gives 0
            // to 84. A target shorter than n gives 0.
            auto at = [&](std::size_t n) {
                return target.empty() ? 0 : rng() % (target.size() - std::min(n, target.size()) + 1);
            };
            switch (kind) {
                case FlipBytes:
                    // One to eight bytes are hit. The XOR value is 1 to 255, never 0, so each hit
                    // changes its byte, though two hits on the same byte can cancel out.
                    for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n)
                        target[at(1)] ^= static_cast<char>(1 + rng() % 255);
                    break;
                case Garbage16: {
                    std::size_t p = at(16);
                    for (std::size_t k = p; k < p + 16 && k < target.size(); ++k)
                        target[k] = static_cast<char>(rng());
                    break;
                }
                case Truncate:
                    // The new length is always below the old one, so at least one byte is lost.
                    target.resize(rng() % target.size());
                    break;
                case ZeroPage: {
                    if (&target == &main) {
                        // Whole pages only: page 3 covers bytes 12288 to 16383.
                        std::size_t page = rng() % (main.size() / 4096);
                        std::fill(main.begin() + static_cast<long>(page * 4096),
                                  main.begin() + static_cast<long>(page * 4096 + 4096), '\0');
                    } else {  // one frame of the log: its 24-byte header and its page
                        // The log has a 32-byte header and then frames of 4120 bytes. A log of
                        // 12392 bytes holds 3 frames, and the one with index 2 starts at 32 + 2 *
                        // 4120 = 8272.
                        std::size_t frames = (wal->size() - 32) / (24 + 4096);
                        std::size_t f = 32 + (rng() % frames) * (24 + 4096);
                        std::fill(wal->begin() + static_cast<long>(f),
                                  wal->begin() + static_cast<long>(f + 24 + 4096), '\0');
                    }
                    break;
                }
                case MissingWal:
                    wal.reset();
                    break;
                case ForeignWal:
                    wal = foreign_->wal;
                    break;
                case Schema:
                    break;  // below, through SQLite
                case EmptyFile:
                    main.clear();
                    if (rng() % 2) wal.reset();
                    break;
            }
            lay_out(dir, main, wal, with_backup ? &good_->backup : nullptr);
            // This has to follow lay_out, because SQLite edits the files on disk and not the
            // strings.
            if (kind == Schema) rewrite(dir / "save.db", schema_edits[rng() % std::size(schema_edits)]);
            open_and_judge(dir, *good_, with_backup, o);
        }
        // Each judged case adds to exactly one of the four tallies, so they sum to the number of
        // cases unless a fatal failure cut the loop short.
        std::printf(
            "damage, %s: %d cases: %d opened with the last flush, %d with an earlier whole flush, %d "
            "restored "
            "from the backup, %d started afresh\n",
            kKindNames[kind], cases, o.opened_latest, o.opened_older, o.restored, o.fresh);
    }
}

}  // namespace
}  // namespace tatami
