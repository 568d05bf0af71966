#include "platform/store/sqlite/sqlite_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "platform/store/sqlite/save_files.h"

namespace tatami {
namespace fs = std::filesystem;
using namespace save_files;
namespace {

// "TTM1" in the database header's application id: this file is a tatami save.
constexpr int kMagic = 0x54544d31;
// The save's format, in the header's user_version. 1: two tables, the save's number in
// user_version; 2: the number in a table of its own. A newer format is refused, untouched; an
// older one is brought up to this one in one transaction at open.
constexpr int kFormat = 2;

constexpr const char* kTables[] = {
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT",
    "CREATE TABLE integrity (id INTEGER PRIMARY KEY CHECK (id = 1), keys INTEGER NOT NULL, sum INTEGER NOT "
    "NULL) STRICT",
    "CREATE TABLE save (id INTEGER PRIMARY KEY CHECK (id = 1), number INTEGER NOT NULL) STRICT",
};
constexpr std::size_t kTablesOfFormat1 = 2;

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a statement that yields rows of text; every row's columns joined by '|', rows by '\n'.
// False when the statement fails.
bool rows(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (c) out += '|';
            const unsigned char* t = sqlite3_column_text(st, c);
            out += t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        out += '\n';
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

const char* kSchemaQuery = "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name";

// What sqlite_schema of a save holds with the first `tables` tables, read from a database made in
// memory.
std::string schema_of(std::size_t tables) {
    sqlite3* db = nullptr;
    std::string s;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK) {
        for (std::size_t i = 0; i < tables; ++i) exec(db, kTables[i]);
        rows(db, kSchemaQuery, s);
    }
    sqlite3_close_v2(db);
    return s;
}
const std::string& schema_now() {
    static const std::string s = schema_of(std::size(kTables));
    return s;
}
const std::string& schema_of_format1() {
    static const std::string s = schema_of(kTablesOfFormat1);
    return s;
}

// The statements that make an empty save numbered `number` (the start of its integrity sum), up
// to the open transaction's end; the caller adds rows and commits.
std::string new_save_sql(std::uint64_t number) {
    return "PRAGMA application_id = " + std::to_string(kMagic) +
           "; PRAGMA user_version = " + std::to_string(kFormat) + "; BEGIN; " + kTables[0] + "; " +
           kTables[1] + "; " + kTables[2] + "; INSERT INTO integrity (id, keys, sum) VALUES (1, 0, " +
           std::to_string(static_cast<std::int64_t>(number)) +
           "); INSERT INTO save (id, number) VALUES (1, " +
           std::to_string(static_cast<std::int64_t>(number)) + ")";
}

// A new, empty save: made beside `file` under a name of this process's own, synced and renamed
// into place, so a crash never leaves half a new save under the save's name. Nothing opens the
// new file before the rename, so its statements are not synced one by one: the sync of the whole
// file before the rename makes it durable (a first start no longer waits for sixteen syncs).
bool create_fresh(const fs::path& file, const char* vfs, std::string& why) {
    fs::path tmp = unique_temp(file, ".new");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        std::random_device rd;
        std::uint32_t id = 0;
        while (id == 0) id = rd() & 0x7fffffffu;
        ok =
            exec(db, ("PRAGMA synchronous = OFF; " + new_save_sql(id) + "; COMMIT; PRAGMA journal_mode = WAL")
                         .c_str());
    }
    if (!ok) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (sqlite3_close_v2(db) != SQLITE_OK) ok = false;
    if (ok && (!sync_path(tmp, false) || !durable_rename(tmp, file))) {
        ok = false;
        why = "the new save could not be put in place";
    }
    if (!ok) remove_with_companions(tmp);
    return ok;
}

// What an error while reading a save says about it: only its bytes make it damaged.
SqliteStore::Verdict verdict_of(sqlite3* db) {
    const int e = sqlite3_extended_errcode(db);
    switch (e & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return SqliteStore::Verdict::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SqliteStore::Verdict::Busy;
        default:
            return e == SQLITE_IOERR_SHORT_READ ? SqliteStore::Verdict::Damaged
                                                : SqliteStore::Verdict::Unusable;
    }
}

}  // namespace

fs::path default_save_path(std::string* note) {
    // The XDG rules: $XDG_DATA_HOME if it is an absolute path, else $HOME/.local/share; a relative
    // one is ignored. Without $HOME, the home folder the system's user database gives.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "tatami" / "save.db";
    std::string said;
    if (xdg && *xdg)
        said = "XDG_DATA_HOME (" + std::string(xdg) + ") is not an absolute path, so it is ignored";
    const char* home = std::getenv("HOME");
    fs::path base;
    if (home && *home == '/') {
        base = home;
    } else {
        if (!said.empty()) said += "; ";
        said +=
            home && *home ? "HOME (" + std::string(home) + ") is not an absolute path" : "HOME is not set";
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
            base = pw->pw_dir;
    }
    fs::path p = base.empty() ? fs::path() : base / ".local" / "share" / "tatami" / "save.db";
    if (note && !said.empty())
        *note =
            said + (p.empty() ? "; no home folder was found, so there is no save: give --save FILE to keep "
                                "progress"
                              : "; the save is " + p.string());
    return p;
}

fs::path SqliteStore::backup_path(const fs::path& file) {
    return with(file, ".backup");
}

namespace {

// What a backup holds: a copy of the store's content at a milestone, taken on the game thread.
struct Snapshot {
    std::uint64_t seed = 0;
    std::vector<std::pair<std::string, std::int32_t>> entries;
    std::int64_t keys = 0;
    std::uint64_t sum = 0;
};

// Writes a save holding exactly `snap` to `<save>.backup`: made as `<save>.backup.new`, synced,
// renamed over the old backup, the folder synced. The old backup stands until the rename.
bool write_backup_file(const fs::path& backup, const Snapshot& snap, const char* vfs) {
    const fs::path tmp = unique_temp(backup, ".new");
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs) == SQLITE_OK;
    if (ok) {
        std::string sql = new_save_sql(snap.seed) +
                          "; UPDATE integrity SET keys = " + std::to_string(snap.keys) +
                          ", sum = " + std::to_string(static_cast<std::int64_t>(snap.sum));
        ok = exec(db, sql.c_str());
        sqlite3_stmt* put = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", -1, &put,
                                      nullptr) == SQLITE_OK;
        for (auto& [k, v] : snap.entries) {
            if (!ok) break;
            sqlite3_bind_text(put, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
            sqlite3_bind_int64(put, 2, v);
            ok = sqlite3_step(put) == SQLITE_DONE;
            sqlite3_reset(put);
        }
        sqlite3_finalize(put);
        ok = ok && exec(db, "COMMIT; PRAGMA journal_mode = WAL");
    }
    ok = sqlite3_close_v2(db) == SQLITE_OK && ok;
    ok = ok && sync_path(tmp, false) && durable_rename(tmp, backup);
    if (!ok) remove_with_companions(tmp);
    return ok;
}

}  // namespace

// The backup writer: the flush hands it a snapshot and goes on; a thread of its own writes the
// newest snapshot it was given (a newer one replaces one not yet begun). On close it finishes.
struct SqliteStore::Backups {
    Backups(fs::path file, const char* vfs, bool threaded, SqliteStore* owner)
        : path(std::move(file)), vfs(vfs), owner(owner) {
        if (threaded) worker = std::thread([this] { run(); });
    }
    ~Backups() {
        {
            std::lock_guard<std::mutex> l(m);
            stop = true;
        }
        cv.notify_all();
        if (worker.joinable()) worker.join();
    }
    void post(Snapshot s) {
        if (!worker.joinable()) {
            write(s);
            return;
        }
        {
            std::lock_guard<std::mutex> l(m);
            next = std::move(s);
        }
        cv.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> l(m);
        idle.wait(l, [this] { return !next && !busy; });
    }
    void write(const Snapshot& s) {
        if (FlushWatch* w = owner->flush_watch()) w->housekeeping("backup", false);
        bool ok = write_backup_file(path, s, vfs);
        if (FlushWatch* w = owner->flush_watch()) w->housekeeping("backup", true);
        std::lock_guard<std::mutex> l(m);
        written += ok ? 1 : 0;
    }
    void run() {
        std::unique_lock<std::mutex> l(m);
        while (true) {
            cv.wait(l, [this] { return stop || next; });
            if (!next) break;  // stopping with nothing left to write
            Snapshot s = std::move(*next);
            next.reset();
            busy = true;
            l.unlock();
            write(s);
            l.lock();
            busy = false;
            idle.notify_all();
        }
    }
    const fs::path path;
    const char* vfs;
    SqliteStore* owner;
    std::mutex m;
    std::condition_variable cv, idle;
    std::optional<Snapshot> next;
    bool busy = false, stop = false;
    std::uint64_t written = 0;
    std::thread worker;
};

std::uint64_t SqliteStore::backups() const {
    if (!backups_) return 0;
    std::lock_guard<std::mutex> l(backups_->m);
    return backups_->written;
}

void SqliteStore::wait_for_backup() {
    wait_for_writer();
    if (backups_) backups_->wait();
}

bool SqliteStore::Check::failed(sqlite3* db) {
    why = sqlite3_errmsg(db);
    verdict = verdict_of(db);
    return false;
}

bool SqliteStore::Check::damaged(std::string w) {
    why = std::move(w);
    verdict = Verdict::Damaged;
    return false;
}

std::unique_ptr<SqliteStore> SqliteStore::open_checked(const fs::path& file, const Options& o, bool read_only,
                                                       Check& c) {
    c = Check{};
    switch (check_header(file, c.why)) {
        case Header::Ok:
            break;
        case Header::Damaged:
            c.verdict = Verdict::Damaged;
            return nullptr;
        case Header::Unreadable:
            c.verdict = Verdict::Unusable;
            return nullptr;
    }
    // A save that is not taken is left as it was found: an empty log that only our look made goes.
    struct LeaveAsFound {
        fs::path wal;
        bool existed;
        const Check& c;
        ~LeaveAsFound() {
            std::error_code ec;
            if (c.verdict != Verdict::Good && !existed && fs::is_regular_file(wal, ec) &&
                fs::file_size(wal, ec) == 0)
                fs::remove(wal, ec);
        }
    } leave{with(file, "-wal"), kind_of(with(file, "-wal")) != Kind::Missing, c};
    sqlite3* db = nullptr;
    // Read-only: the file as it lies, no lock, no log (the folder cannot hold one).
    const std::string name = read_only ? "file:" + file.string() + "?immutable=1" : file.string();
    int rc = sqlite3_open_v2(
        name.c_str(), &db, read_only ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE, o.vfs);
    if (rc != SQLITE_OK) {
        c.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        c.verdict = db ? verdict_of(db) : Verdict::Unusable;
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Until the save has passed every check, closing it must not fold its log into it: a damaged
    // save is kept aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto s = std::unique_ptr<SqliteStore>(new SqliteStore());  // closes db from here on
    s->db_ = db;
    s->file_ = file;
    s->options_ = o;
    s->read_only_ = read_only;
    sqlite3_busy_timeout(db, 0);
    bool format1 = false;
    if (!read_only && !s->take_for_writing(c)) return nullptr;
    if (!s->read_format(c, format1) || !s->read_rows(c)) return nullptr;
    c.verdict = Verdict::Good;
    if (read_only) return s;
    if (!s->upgrade_format1(c, format1) || !s->prepare_statements(c)) return nullptr;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    s->start();
    return s;
}

bool SqliteStore::take_for_writing(Check& c) {
    // Exclusive locking: the first transaction takes the lock and keeps it while we run.
    if (!exec(db_, "PRAGMA locking_mode=EXCLUSIVE") || !exec(db_, "BEGIN IMMEDIATE")) return c.failed(db_);
    exec(db_, "COMMIT");
    std::string out;
    if (!rows(db_, "PRAGMA journal_mode=WAL", out)) return c.failed(db_);
    if (out != "wal\n") {
        c.why = "it cannot keep a write-ahead log";
        c.verdict = Verdict::Unusable;
        return false;
    }
    if (!exec(db_, "PRAGMA synchronous=FULL")) return c.failed(db_);
    // The log is cut back to this size whenever it restarts after a checkpoint, so that a
    // nearly full disk keeps room for it.
    exec(db_, ("PRAGMA journal_size_limit=" + std::to_string(options_.log_limit_bytes)).c_str());
    return true;
}

bool SqliteStore::read_format(Check& c, bool& format1) {
    std::string out;
    if (!rows(db_, "PRAGMA integrity_check", out)) return c.failed(db_);
    if (out != "ok\n") return c.damaged("SQLite's integrity check failed");
    if (!rows(db_, "PRAGMA application_id", out)) return c.failed(db_);
    if (out != std::to_string(kMagic) + "\n") return c.damaged("it is not a tatami save");
    if (!rows(db_, "PRAGMA user_version", out)) return c.failed(db_);
    const std::uint64_t version = std::strtoull(out.c_str(), nullptr, 10);
    std::string schema;
    if (!rows(db_, kSchemaQuery, schema)) return c.failed(db_);
    // Format 1 kept the save's number in user_version; it is known by its two tables.
    format1 = schema == schema_of_format1();
    if (!format1 && version > static_cast<std::uint64_t>(kFormat)) {
        c.why = "it was made by a newer version of tatami (save format " + std::to_string(version) +
                "; this one reads up to " + std::to_string(kFormat) + ")";
        c.verdict = Verdict::Newer;
        return false;
    }
    if (!format1 && (version != static_cast<std::uint64_t>(kFormat) || schema != schema_now()))
        return c.damaged("its tables are not those of a tatami save");
    if (format1) {
        seed_ = version;
    } else {
        if (!rows(db_, "SELECT number FROM save", out)) return c.failed(db_);
        seed_ = std::strtoull(out.c_str(), nullptr, 10);
        if (out.find('\n') + 1 != out.size()) return c.damaged("its save number is missing");
    }
    if (seed_ == 0) return c.damaged("it has no save number");
    return true;
}

bool SqliteStore::read_rows(Check& c) {
    // The integrity record, then every row, summed as the flushes summed them.
    sqlite3_stmt* st = nullptr;
    std::int64_t want_keys = -1, want_sum = 0;
    int records = 0;
    int rc;
    if (sqlite3_prepare_v2(db_, "SELECT keys, sum FROM integrity", -1, &st, nullptr) != SQLITE_OK)
        return c.failed(db_);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++records;
        want_keys = sqlite3_column_int64(st, 0);
        want_sum = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return c.failed(db_);
    if (records != 1) return c.damaged("its integrity record is missing");

    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY rowid", -1, &st, nullptr) != SQLITE_OK)
        return c.failed(db_);
    std::int64_t keys = 0;
    std::uint64_t sum = seed_;
    std::string bad;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
            bad = "a row of the wrong kind";
            break;
        }
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (v < INT32_MIN || v > INT32_MAX) {
            bad = "a value outside 32-bit integers";
            break;
        }
        std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                             static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        load_value(key, static_cast<std::int32_t>(v));
        ++keys;
        sum += entry_hash(key, static_cast<std::int32_t>(v));
    }
    if (bad.empty() && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        sqlite3_finalize(st);
        return c.failed(db_);
    }
    sqlite3_finalize(st);
    if (!bad.empty()) return c.damaged(bad);
    if (keys != want_keys || static_cast<std::int64_t>(sum) != want_sum)
        return c.damaged("its contents do not match its integrity record");
    return true;
}

bool SqliteStore::upgrade_format1(Check& c, bool format1) {
    if (!format1) return true;
    // Brought up to this format in one transaction: all of it or none.
    const std::string up = std::string("BEGIN IMMEDIATE; ") + kTables[2] +
                           "; INSERT INTO save (id, number) VALUES (1, " +
                           std::to_string(static_cast<std::int64_t>(seed_)) +
                           "); PRAGMA user_version = " + std::to_string(kFormat) + "; COMMIT";
    if (!exec(db_, up.c_str())) {
        c.why =
            std::string("it could not be brought up to this version's format (") + sqlite3_errmsg(db_) + ")";
        c.verdict = Verdict::Unusable;
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        return false;
    }
    upgraded_ = true;
    return true;
}

bool SqliteStore::prepare_statements(Check& c) {
    if (sqlite3_prepare_v2(
            db_,
            "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
            "excluded.value",
            -1, &put_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &wipe_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "UPDATE integrity SET keys = ?1, sum = ?2 WHERE id = 1", -1, &seal_,
                           nullptr) != SQLITE_OK) {
        c.verdict = Verdict::Unusable;
        c.why = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

namespace {

constexpr const char* kUnsaved = "; progress will not be saved this time (nothing was changed)";

SaveNotice notice_of(SqliteStore::Status st) {
    using Status = SqliteStore::Status;
    switch (st) {
        case Status::Restored:
            return SaveNotice::Restored;
        case Status::MovedAside:
            return SaveNotice::StartedAfresh;
        case Status::Locked:
            return SaveNotice::InUse;
        case Status::Newer:
            return SaveNotice::Newer;
        case Status::ReadOnly:
        case Status::Untouched:
        case Status::Failed:
            return SaveNotice::Unsaved;
        default:
            return SaveNotice::None;
    }
}

// Why the save's place cannot hold a save (its folder cannot be made, the save or one of its logs
// is not a file); empty when it can.
std::string unfit_place(const fs::path& file, const std::string& save) {
    std::error_code ec;
    if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            return "cannot make the folder " + file.parent_path().string() + " for " + save + " (" +
                   ec.message() + ")" + kUnsaved;
    }
    std::string what;
    if (kind_of(file, &what) == Kind::Other) return save + " is " + what + ", not a save file" + kUnsaved;
    for (const char* suffix : kCompanions)
        if (kind_of(with(file, suffix), &what) == Kind::Other)
            return save + " cannot be used: its log file " + with(file, suffix).string() + " is " + what +
                   kUnsaved;
    return "";
}

}  // namespace

// One open of the save: its names, the lock once taken, and the steps that end in a result.
struct SqliteStore::Opening {
    const fs::path& file;
    const Options& o;
    const std::string save;
    const fs::path backup;
    std::unique_ptr<Lock> lock;
    std::optional<OpenResult> backup_refused;

    OpenResult done(Status st, std::string msg, std::unique_ptr<SqliteStore> s = nullptr) {
        OpenResult r;
        r.status = st;
        r.notice = notice_of(st);
        r.message = std::move(msg);
        r.store = std::move(s);
        return r;
    }
    OpenResult opened(std::unique_ptr<SqliteStore> s, Status st, std::string msg) {
        s->lock_ = std::move(lock);
        return done(st, std::move(msg), std::move(s));
    }
    // Nothing can be written here: play from the save as it lies, if it is good, and keep nothing.
    OpenResult read_only(const std::string& cannot_write) {
        if (kind_of(file) == Kind::Missing)
            return done(Status::Untouched, save + " cannot be made: " + cannot_write + kUnsaved);
        Check c;
        auto s = open_checked(file, o, true, c);
        if (s)
            return done(
                Status::ReadOnly,
                save + " cannot be written: " + cannot_write +
                    "; the game goes on from it, but progress will not be saved this time (nothing was "
                    "changed)",
                std::move(s));
        if (c.verdict == Verdict::Newer)
            return done(Status::Newer, save + " cannot be used: " + c.why + kUnsaved);
        return done(Status::Untouched, save + " cannot be used (" + c.why +
                                           ") and cannot be written: " + cannot_write + kUnsaved);
    }
    // A check that found no damage but cannot go on: nothing is moved, the game plays unsaved.
    OpenResult refused(const std::string& whose, const Check& c) {
        if (c.verdict == Verdict::Busy)
            return done(Status::Locked, whose + " is in use by another program (" + c.why +
                                            "); close it first (nothing was changed)");
        if (c.verdict == Verdict::Newer)
            return done(Status::Newer, whose + " cannot be used: " + c.why + kUnsaved);
        return done(Status::Untouched, whose + " cannot be used (" + c.why + ")" + kUnsaved);
    }
    // The backup put in place of the save. A damaged backup is moved aside as well (note says so);
    // one that cannot be used for another reason stays as it is.
    std::unique_ptr<SqliteStore> try_backup(std::string& note) {
        if (!o.backup || kind_of(backup) != Kind::Regular) return nullptr;
        if (!durable_copy(backup, file)) return nullptr;
        Check c;
        auto s = open_checked(file, o, false, c);
        if (s) return s;
        remove_with_companions(file);  // only our copy of the backup
        if (c.verdict != Verdict::Damaged) {
            backup_refused = refused("the backup " + backup.string(), c);
            return nullptr;
        }
        fs::path moved = move_aside(backup);
        note = "; the backup " + backup.string() + " is damaged too (" + c.why + ") and was moved to " +
               moved.string();
        return nullptr;
    }
    OpenResult fresh(Status st, const std::string& msg) {
        std::string fwhy;
        Check c;
        std::unique_ptr<SqliteStore> s;
        if (create_fresh(file, o.vfs, fwhy)) {
            s = open_checked(file, o, false, c);
            fwhy = c.why;
        }
        if (!s)
            return done(Status::Failed, (msg.empty() ? "" : msg + "; ") + "cannot make a new save at " +
                                            file.string() + ": " + fwhy);
        return opened(std::move(s), st, msg);
    }
    // No save: its stray logs moved aside, then the backup, else a new save.
    OpenResult missing() {
        std::string note;
        bool strays = false;
        for (const char* suffix : kCompanions) strays |= kind_of(with(file, suffix)) != Kind::Missing;
        if (strays) {
            fs::path moved = move_aside(file);
            note = "journal files without their save were moved to " + moved.string() + "*";
        }
        std::string bnote;
        if (auto s = try_backup(bnote))
            return opened(std::move(s), Status::Restored,
                          (note.empty() ? "" : note + "; ") + save +
                              " was missing; the progress was restored from the backup " + backup.string());
        if (backup_refused) return std::move(*backup_refused);
        std::string msg = note;
        if (!bnote.empty()) msg += (msg.empty() ? save + " was missing" : "") + bnote;
        return fresh(msg.empty() ? Status::Fresh : Status::MovedAside, msg);
    }
    // The save, checked; a damaged one moved aside for the backup, else a new save.
    OpenResult existing() {
        Check c;
        if (auto s = open_checked(file, o, false, c)) return opened(std::move(s), Status::Opened, "");
        if (c.verdict != Verdict::Damaged) return refused(save, c);
        fs::path moved = move_aside(file);
        std::string msg = save + " is damaged (" + c.why + "); it was moved to " + moved.string();
        std::string bnote;
        if (auto s = try_backup(bnote))
            return opened(std::move(s), Status::Restored,
                          msg + " and the progress was restored from the backup " + backup.string());
        if (backup_refused) {
            backup_refused->message = msg + "; " + backup_refused->message;
            return std::move(*backup_refused);
        }
        return fresh(Status::MovedAside, msg + bnote + "; a new game record was started");
    }
};

SqliteStore::OpenResult SqliteStore::open(const fs::path& file, const Options& o) {
    Opening op{file, o, "the save " + file.string(), backup_path(file), nullptr, std::nullopt};
    if (std::string why = unfit_place(file, op.save); !why.empty()) return op.done(Status::Untouched, why);

    // One copy of the game at a time: the lock is taken before any file is made, moved or replaced.
    op.lock = std::make_unique<Lock>(file);
    std::string cannot_write;
    if (op.lock->state() == Lock::State::Busy)
        return op.done(Status::Locked,
                       op.save +
                           " is in use by another copy of tatami (open in another window); close "
                           "that one first (nothing was changed)");
    // The folder's own reason first: a read-only folder is said as that, not as its lock file.
    const bool can_write = writable(file, cannot_write);
    if (op.lock->state() == Lock::State::Unavailable || !can_write) {
        if (cannot_write.empty()) cannot_write = "its lock file cannot be made (" + op.lock->why() + ")";
        return op.read_only(cannot_write);
    }
    remove_leftovers(file);  // ours now: what an interrupted start or backup left
    return kind_of(file) == Kind::Missing ? op.missing() : op.existing();
}
// The committing side. The game thread puts each frame's changes into the mailbox, over what an
// earlier frame still waiting there put (later frames over earlier ones), and goes on; the writer
// takes the whole mailbox (swapping it with an empty one), merges it into what is pending, and
// commits that in one transaction. So every commit ends at a frame's end, and frames reach the
// save whole and in order. The mailbox holds a slot per key: it never grows during play.
struct SqliteStore::Writer {
    struct Slot {
        std::string_view name;
        std::optional<std::int32_t> value;
        bool touched = false;
    };
    struct Mailbox {
        std::vector<Slot> slots;  // by KeyId
        std::vector<KeyId> touched;
        bool wiped = false;        // every key deleted before the changes in `slots`
        std::uint64_t frames = 0;  // frames it holds
        bool empty() const { return frames == 0; }
        void put(const Change& c, std::size_t keys) {
            if (static_cast<std::size_t>(c.id) >= slots.size()) {  // only when a key is new
                slots.resize(std::max(keys, static_cast<std::size_t>(c.id) + 1));
                touched.reserve(slots.size());
            }
            Slot& s = slots[static_cast<std::size_t>(c.id)];
            s.name = c.key;
            s.value = c.value;
            if (!s.touched) {
                s.touched = true;
                touched.push_back(c.id);
            }
        }
        void wipe() {
            for (KeyId k : touched) slots[static_cast<std::size_t>(k)].touched = false;
            touched.clear();
            wiped = true;
        }
        void clear() {
            for (KeyId k : touched) slots[static_cast<std::size_t>(k)].touched = false;
            touched.clear();
            wiped = false;
            frames = 0;
        }
    };

    // Shared with the game thread, under `m`.
    std::mutex m;
    std::condition_variable work, idle;
    Mailbox boxes[2];
    Mailbox* inbox = &boxes[0];
    std::uint64_t handed = 0;  // frames handed in so far
    int ticks = 0;             // frames without a change since the last look (while failing)
    bool stop = false, busy = false;
    std::vector<std::pair<std::string, SaveNotice>> said;  // messages for the game thread
    std::atomic<bool> has_said{false};
    std::atomic<std::uint64_t> durable{0};  // frames durable so far

    // The committing side's own.
    Mailbox* taken_box = &boxes[1];
    Mailbox pending;                                 // what the next commit writes
    std::vector<std::optional<std::int32_t>> saved;  // what the save holds, by KeyId
    std::uint64_t taken = 0;                         // frames merged into `pending` so far
    int wait = 0, backoff = 0;
    int backup_ones = -1;  // flags set when the backup was written; -1: none yet
    std::vector<Change> rows;
    std::thread thread;

    // The content after the next commit, of key `k`.
    std::optional<std::int32_t> after(std::size_t k) const {
        if (k < pending.slots.size() && pending.slots[k].touched) return pending.slots[k].value;
        return pending.wiped || k >= saved.size() ? std::nullopt : saved[k];
    }
    void merge(Mailbox& from) {
        if (from.wiped) pending.wipe();
        for (KeyId k : from.touched) {
            const Slot& s = from.slots[static_cast<std::size_t>(k)];
            pending.put({s.name, s.value, k}, from.slots.size());
        }
        from.clear();
    }
};

SqliteStore::SqliteStore() = default;

void SqliteStore::start() {
    sqlite3_wal_hook(db_, &SqliteStore::on_wal, this);
    if (options_.backup)
        backups_ = std::make_unique<Backups>(backup_path(file_), options_.vfs, options_.backup_thread, this);
    writer_ = std::make_unique<Writer>();
    Writer& w = *writer_;
    const std::size_t keys = std::max<std::size_t>(key_count(), 256);
    for (KeyId k = 0; k < static_cast<KeyId>(key_count()); ++k) w.saved.push_back(find(k));
    for (Writer::Mailbox* b : {&w.boxes[0], &w.boxes[1], &w.pending}) {
        b->slots.resize(keys);
        b->touched.reserve(keys);
    }
    for (KeyId k = 0; k < static_cast<KeyId>(key_count()); ++k)
        w.pending.slots[static_cast<std::size_t>(k)].name = key_name(k);
    std::error_code ec;
    w.backup_ones = fs::exists(backup_path(file_), ec) ? ones_count() : -1;
    if (!options_.writer_thread) return;
    w.thread = std::thread([this] {
        Writer& w = *writer_;
        std::unique_lock<std::mutex> l(w.m);
        while (true) {
            w.work.wait(l, [&] { return w.stop || !w.inbox->empty() || w.ticks > 0; });
            if (w.inbox->empty() && w.ticks == 0) break;  // stopping, nothing left
            std::swap(w.inbox, w.taken_box);
            const int passed = static_cast<int>(w.handed - w.taken) + w.ticks;
            w.ticks = 0;
            w.taken = w.handed;
            w.busy = true;
            l.unlock();
            w.merge(*w.taken_box);
            attempt(passed);
            l.lock();
            w.busy = false;
            w.idle.notify_all();
        }
    });
}

namespace {
bool out_of_space(int code) {
    return (code & 0xff) == SQLITE_FULL;
}
}  // namespace

SqliteStore::~SqliteStore() {
    close();
}

bool SqliteStore::close() {
    if (closed_) return !lost_;
    closed_ = true;
    if (writer_ && writer_->thread.joinable()) {
        {
            std::lock_guard<std::mutex> l(writer_->m);
            writer_->stop = true;
        }
        writer_->work.notify_all();
        writer_->thread.join();
    }
    if (writer_ && (writer_->pending.wiped || !writer_->pending.touched.empty())) {
        writer_->wait = 0;  // closing: one last try for what the disk refused
        attempt(0);
        deliver_messages();  // what the writer thread left for the game thread, said here
        if (writer_->pending.wiped || !writer_->pending.touched.empty()) {
            lost_ = true;
            say("the last changes could not be saved (" +
                    (out_of_space(error_code_) ? std::string("the disk is full") : error_) +
                    "); they are lost",
                SaveNotice::Lost);
        }
    }
    deliver_messages();
    read_only_ = true;  // from now on the values stay in memory
    writer_.reset();
    backups_.reset();  // the last backup is finished before the save closes
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    sqlite3_finalize(wipe_);
    sqlite3_finalize(seal_);
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    put_ = del_ = wipe_ = seal_ = nullptr;
    lock_.reset();  // the lock goes last, once the save is closed
    return !lost_;
}

void SqliteStore::say(const std::string& m, SaveNotice n) {
    tell(m, n);
}

// From the committing side: straight out without a writer thread, else kept for the game thread.
void SqliteStore::note(const std::string& m, SaveNotice n) {
    if (!writer_->thread.joinable()) {
        say(m, n);
        return;
    }
    std::lock_guard<std::mutex> l(writer_->m);
    writer_->said.emplace_back(m, n);
    writer_->has_said = true;
}

void SqliteStore::deliver_messages() {
    if (!writer_ || !writer_->has_said.load(std::memory_order_acquire)) return;
    std::vector<std::pair<std::string, SaveNotice>> said;
    {
        std::lock_guard<std::mutex> l(writer_->m);
        said.swap(writer_->said);
        writer_->has_said = false;
    }
    for (auto& [m, n] : said) say(m, n);
}

void SqliteStore::wait_for_writer() {
    if (!writer_ || !writer_->thread.joinable()) return;
    std::unique_lock<std::mutex> l(writer_->m);
    writer_->idle.wait(l, [&] { return writer_->inbox->empty() && !writer_->busy; });
}

bool SqliteStore::unsaved() const {
    if (!writer_) return false;
    std::lock_guard<std::mutex> l(writer_->m);
    return writer_->durable.load() != writer_->handed;
}

bool SqliteStore::persist(bool wiped, const std::vector<Change>& changes) {
    if (read_only_) return true;  // said at open: nothing of this run is kept
    deliver_messages();
    Writer& w = *writer_;
    const bool threaded = w.thread.joinable();
    {
        std::unique_lock<std::mutex> l(w.m, std::defer_lock);
        if (threaded) l.lock();
        Writer::Mailbox& box = threaded ? *w.inbox : w.pending;
        if (wiped) box.wipe();
        for (const Change& c : changes) box.put(c, key_count());
        ++box.frames;
        ++w.handed;
    }
    if (threaded) {
        w.work.notify_one();
    } else {
        w.taken = w.handed;
        attempt(1);
    }
    return true;
}

void SqliteStore::quiet_frame() {
    if (read_only_ || !writer_) return;
    deliver_messages();
    if (!failing_.load(std::memory_order_relaxed)) return;
    if (!writer_->thread.joinable()) {
        attempt(1);
        return;
    }
    {
        std::lock_guard<std::mutex> l(writer_->m);
        ++writer_->ticks;
    }
    writer_->work.notify_one();
}

// Tries to commit what is pending, unless the disk refused us lately and the wait is not over.
void SqliteStore::attempt(int frames_passed) {
    Writer& w = *writer_;
    if (!w.pending.wiped && w.pending.touched.empty()) return;
    if (failing_ && (w.wait -= frames_passed) > 0) return;
    bool ok = commit();
    if (!ok && out_of_space(error_code_)) {
        // The disk is full: fold the whole log into the save, so that the next commit writes the
        // log again from its start, over room the log already holds; then try once more.
        if (FlushWatch* fw = flush_watch()) fw->housekeeping("checkpoint", false);
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK)
            ++checkpoints_;
        if (FlushWatch* fw = flush_watch()) fw->housekeeping("checkpoint", true);
        ok = commit();
    }
    if (!ok) {
        ++failed_commits_;
        const bool space = out_of_space(error_code_);
        if (!failing_) {
            failing_ = true;
            w.backoff = kRetryFrames;
            note("progress cannot be saved just now (" + (space ? std::string("the disk is full") : error_) +
                     "); the game goes on and keeps trying",
                 SaveNotice::CannotSave);
        } else if (!space) {
            w.backoff = std::min(w.backoff * 2, kMaxRetryFrames);
        }
        // A full disk is tried again at the same short pace, so saving resumes as soon as room is
        // made; other failures wait twice as long each time.
        if (space) w.backoff = kRetryFrames;
        w.wait = w.backoff;
        return;
    }
    if (failing_) {
        failing_ = false;
        note("progress is being saved again", SaveNotice::SavingAgain);
    }
}

// One transaction: what is pending, and the integrity record of the content after it.
bool SqliteStore::commit() {
    Writer& w = *writer_;
    const std::size_t keys = std::max(w.saved.size(), w.pending.slots.size());
    std::int64_t count = 0;
    std::uint64_t sum = seed_;
    int ones = 0;
    for (std::size_t k = 0; k < keys; ++k)
        if (auto v = w.after(k)) {
            ++count;
            sum += entry_hash(w.pending.slots[k].name, *v);
            ones += *v == 1 ? 1 : 0;
        }
    w.rows.clear();
    for (KeyId id : w.pending.touched) {
        const Writer::Slot& s = w.pending.slots[static_cast<std::size_t>(id)];
        w.rows.push_back({s.name, s.value, id});
    }
    FlushWatch* fw = flush_watch();
    if (fw) {
        Entries content;
        for (std::size_t k = 0; k < keys; ++k)
            if (auto v = w.after(k)) content.emplace_back(std::string(w.pending.slots[k].name), *v);
        fw->before_persist(content, w.pending.wiped);
    }
    const bool ok = write(w.pending.wiped, w.rows, count, sum);
    if (fw) fw->after_persist(ok);
    if (!ok) return false;
    const bool wiped = w.pending.wiped;
    w.saved.resize(keys);
    for (std::size_t k = 0; k < keys; ++k) w.saved[k] = w.after(k);
    w.pending.clear();
    ++commits_;
    w.durable = w.taken;
    if (on_durable) on_durable(w.taken);
    // A milestone: a flag was set or cleared (a lock opened, an item found, a new game).
    if (backups_ && (wiped || ones != w.backup_ones)) {
        Snapshot snap;
        snap.seed = seed_;
        for (std::size_t k = 0; k < keys; ++k)
            if (w.saved[k]) snap.entries.emplace_back(std::string(w.pending.slots[k].name), *w.saved[k]);
        snap.keys = count;
        snap.sum = sum;
        backups_->post(std::move(snap));
        w.backup_ones = ones;
    }
    return true;
}

bool SqliteStore::write(bool wiped, const std::vector<Change>& changes, std::int64_t keys,
                        std::uint64_t sum) {
    // The reason of a failed step is read at once: the rollback would replace it.
    auto capture = [&] {
        error_code_ = sqlite3_extended_errcode(db_);
        error_ = sqlite3_errmsg(db_);
        return false;
    };
    auto step = [&](sqlite3_stmt* st) {
        const bool done = sqlite3_step(st) == SQLITE_DONE || capture();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return done;
    };
    if (!exec(db_, "BEGIN IMMEDIATE")) return capture();
    bool ok = !wiped || step(wipe_);
    for (const Change& c : changes) {
        if (!ok) break;
        sqlite3_stmt* st = c.value ? put_ : del_;
        sqlite3_bind_text(st, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
        if (c.value) sqlite3_bind_int64(st, 2, *c.value);
        ok = step(st);
    }
    if (ok) {
        sqlite3_bind_int64(seal_, 1, keys);
        sqlite3_bind_int64(seal_, 2, static_cast<sqlite3_int64>(sum));
        ok = step(seal_);
        if (ok && sqlite3_changes(db_) != 1) {
            error_code_ = SQLITE_CORRUPT;
            error_ = "the integrity record is missing";
            ok = false;
        }
    }
    if (ok && (exec(db_, "COMMIT") || capture())) return true;
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    return false;
}

int SqliteStore::on_wal(void* self, sqlite3* db, const char* name, int pages) {
    auto* s = static_cast<SqliteStore*>(self);
    if (pages < s->options_.checkpoint_pages) return SQLITE_OK;
    if (FlushWatch* w = s->flush_watch()) w->housekeeping("checkpoint", false);
    if (sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
        ++s->checkpoints_;
    if (FlushWatch* w = s->flush_watch()) w->housekeeping("checkpoint", true);
    return SQLITE_OK;
}

}  // namespace tatami
