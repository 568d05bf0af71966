#pragma once
// The save: a SQLite database in WAL mode, one connection, exclusive locking, synchronous=FULL.
// The end of a frame hands the keys that changed during it to the writer, a thread of its own,
// and goes on; the writer commits whole frames in order, coalescing those that arrived while it
// was busy, each commit one transaction with the integrity record (how many keys, and a sum over
// every key and value). A save never holds part of a frame. A frame without a change writes
// nothing. Without the writer thread (Options::writer_thread) the flush commits itself.
//
// One copy of the game uses a save at a time: it holds <save>.lock from before its first look at the
// files. On open the save must pass SQLite's integrity check, have exactly our schema and match its
// integrity record; otherwise its bytes are damaged: it is moved aside with its -wal, -journal and
// -shm files, and the game goes on from the known-good backup (<save>.backup, written at
// milestones) when there is one, else from a new record, saying which. Everything else that stops
// a save from being used (another copy holds it, a read-only folder, a file we may not read, a log
// that is a symbolic link, a newer format) is said as what it is, and the files are left as they
// are. When the disk fails during play, the game goes on from memory, says so once, and tries
// again later; a failed flush never replaces what the save held.
//
// The format is described in docs/reliability.md.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/store/save_notice.h"
#include "platform/store/store.h"

struct sqlite3;
namespace tatami::save_files {
class Lock;
}
struct sqlite3_stmt;

namespace tatami {

class SqliteStore : public Store {
  public:
    enum class Status {
        Opened,      // the save was good
        Fresh,       // there was no save: a new one was made
        MovedAside,  // the save was damaged: moved aside, a new record started
        Restored,    // the save was damaged or missing: moved aside, the backup put in its place
        Locked,      // another copy of the game holds it: nothing was touched
        Newer,       // made by a newer version of tatami: nothing was touched
        ReadOnly,    // good but cannot be written here: played from, nothing is saved
        Untouched,   // cannot be used, not damaged (unreadable, a linked log...): nothing was touched
        Failed,      // no save could be made (no store); the message says why
    };
    // What the checks at open found.
    enum class Verdict { Good, Damaged, Busy, Newer, Unusable };
    struct Options {
        const char* vfs = nullptr;        // a SQLite VFS by name; the default one when null
        bool backup = true;               // keep <save>.backup at milestones
        bool backup_thread = true;        // write it on a thread of its own (false: inside the flush)
        bool writer_thread = true;        // commit on a thread of its own (false: inside the flush,
                                          // for a platform without threads and for fixed-order tests)
        int checkpoint_pages = 64;        // fold the WAL back into the save once it holds this many pages
        int log_limit_bytes = 64 * 1024;  // cut the WAL back to this when it restarts after a checkpoint
    };
    struct OpenResult {
        std::unique_ptr<SqliteStore> store;  // null unless Opened, Fresh, MovedAside, Restored, ReadOnly
        Status status = Status::Failed;
        std::string message;  // what happened, for the terminal (stderr); empty when all is well
        SaveNotice notice = SaveNotice::None;  // what the game shows of it
    };
    static OpenResult open(const std::filesystem::path& file) { return open(file, Options{}); }
    static OpenResult open(const std::filesystem::path& file, const Options& options);
    ~SqliteStore() override;  // close()

    // Closes the save: the writer commits what was handed in (one more try for what the disk
    // refused), and what it has to say is said. When changes handed in could not be written,
    // they are lost: that is said too ("the last changes could not be saved (the disk is full);
    // they are lost", and the notice SaveNotice::Lost), and close() is false. Afterwards the
    // store keeps its values in memory only. Call it on the game thread; a second call only
    // answers again.
    bool close() override;
    bool unwritten() override {
        wait_for_writer();
        return unsaved();
    }

    const std::filesystem::path& file() const { return file_; }
    static std::filesystem::path backup_path(const std::filesystem::path& file);

    // Its messages during play (on_message, on_notice: the disk failing and recovering,
    // SaveNotice::CannotSave and SavingAgain) come on the game thread, at the end of a frame.
    // Called on the committing thread after each commit with how many frames (flushes that
    // changed something) are durable so far (benchmarks measure the loss window with it).
    std::function<void(std::uint64_t)> on_durable;

    // Counters for tests and benchmarks.
    std::uint64_t backups() const;  // backups written (and renamed into place) so far
    // Waits until every frame handed in has been tried, and the backup thread has written what
    // it was given (tests, benchmarks).
    void wait_for_backup();
    void wait_for_writer();  // every frame handed in has been tried
    std::uint64_t checkpoints() const { return checkpoints_; }
    std::uint64_t commits() const { return commits_; }  // transactions that made frames durable
    std::uint64_t failed_commits() const { return failed_commits_; }
    bool saving() const { return !failing_; }    // false while the disk refuses our writes
    bool unsaved() const;                        // frames handed in that are not durable yet
    bool upgraded() const { return upgraded_; }  // an older format was brought up to this one at open

  protected:
    bool persist(bool wiped, const std::vector<Change>& changes) override;
    void quiet_frame() override;
    bool reports_commits() const override { return true; }

  private:
    SqliteStore();
    struct Check {
        Verdict verdict = Verdict::Unusable;
        std::string why;
        bool failed(sqlite3* db);     // a step failed: its reason, and what it says of the save
        bool damaged(std::string w);  // the save is damaged: w says how
    };
    // Opens and checks the save; read_only: the file as it lies (immutable), for a folder we
    // cannot write.
    static std::unique_ptr<SqliteStore> open_checked(const std::filesystem::path& file, const Options& o,
                                                     bool read_only, Check& c);
    // Its steps, each false (c says why) when the save cannot be taken.
    bool take_for_writing(Check& c);            // the lock, the log and its size limit
    bool read_format(Check& c, bool& format1);  // the checks, the format and the save's number
    bool read_rows(Check& c);                   // the integrity record and every row, summed
    bool upgrade_format1(Check& c, bool format1);
    bool prepare_statements(Check& c);
    struct Opening;  // the steps of open: the lock, leftovers, the backup, a new save
    struct Backups;
    struct Writer;
    void start();  // the save passed its checks: the committer and the backups begin
    void say(const std::string& m, SaveNotice n);
    void deliver_messages();
    // The committing side (the writer thread, or the flush itself without one).
    void attempt(int frames_passed);
    bool commit();
    bool write(bool wiped, const std::vector<Change>& changes, std::int64_t keys, std::uint64_t sum);
    void note(const std::string& m, SaveNotice n);
    static int on_wal(void* self, sqlite3* db, const char* name, int pages);

    std::filesystem::path file_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* wipe_ = nullptr;
    sqlite3_stmt* seal_ = nullptr;  // the integrity record
    std::uint64_t seed_ = 0;        // the save's own number, the start of its sum
    bool read_only_ = false;
    bool upgraded_ = false;
    bool closed_ = false, lost_ = false;
    std::atomic<bool> failing_{false};
    std::atomic<std::uint64_t> checkpoints_{0}, commits_{0}, failed_commits_{0};
    int error_code_ = 0;  // of the last failed write, read before its rollback
    std::string error_;
    static constexpr int kRetryFrames = 30, kMaxRetryFrames = 960;
    std::unique_ptr<save_files::Lock> lock_;
    std::unique_ptr<Backups> backups_;
    std::unique_ptr<Writer> writer_;  // declared last: it stops (and commits) before the rest goes
};

// The default save file: $XDG_DATA_HOME/tatami/save.db when XDG_DATA_HOME is an absolute path,
// else ~/.local/share/tatami/save.db. `note` says what was ignored or missing and where the save is
// then; the path is empty when no home folder can be found.
std::filesystem::path default_save_path(std::string* note = nullptr);

}  // namespace tatami
