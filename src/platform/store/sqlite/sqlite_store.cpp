#include "platform/store/sqlite/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace tatami {
namespace fs = std::filesystem;
namespace {

// "TTM1" in the database header's application id: this file is a tatami save of this format.
constexpr int kMagic = 0x54544d31;

constexpr const char* kTables[] = {
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT",
    "CREATE TABLE integrity (id INTEGER PRIMARY KEY CHECK (id = 1), keys INTEGER NOT NULL, sum INTEGER NOT "
    "NULL) STRICT",
};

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

// What sqlite_schema of a save of this format holds, read from a database made in memory.
const std::string& expected_schema() {
    static const std::string schema = [] {
        sqlite3* db = nullptr;
        std::string s;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) ==
            SQLITE_OK) {
            for (const char* t : kTables) exec(db, t);
            rows(db, kSchemaQuery, s);
        }
        sqlite3_close_v2(db);
        return s;
    }();
    return schema;
}

std::string stamp() {
    std::time_t t = std::time(nullptr);
    char b[32];
    std::strftime(b, sizeof b, "%Y%m%d-%H%M%S", std::gmtime(&t));
    return b;
}

fs::path with(const fs::path& p, const std::string& suffix) {
    fs::path q = p;
    q += suffix;
    return q;
}

constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

bool sync_path(const fs::path& p, bool dir) {
    int fd = ::open(p.c_str(), (dir ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The first look at a save, before SQLite may write to it: a database header in WAL mode, a whole
// number of pages. Anything else (an empty file, a cut one, another kind of file) is damaged as it lies.
bool header_ok(const fs::path& file, std::string& why) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    unsigned char h[100] = {};
    if (!ec && size >= sizeof h) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        bool got = f && std::fread(h, 1, sizeof h, f) == sizeof h;
        if (f) std::fclose(f);
        if (!got) size = 0;
    }
    if (ec || size == 0) {
        why = ec ? ec.message() : "it is empty";
        return false;
    }
    if (size < sizeof h || std::memcmp(h, "SQLite format 3", 16) != 0) {
        why = "it is not a database";
        return false;
    }
    // Saves are always kept in WAL mode; a file in another mode would be rewritten by the switch.
    if (h[18] != 2 || h[19] != 2) {
        why = "its header is damaged";
        return false;
    }
    unsigned page = (h[16] << 8) | h[17];
    if (page == 1) page = 65536;
    if (page < 512 || (page & (page - 1)) != 0 || size % page != 0) {
        why = "it is cut short";
        return false;
    }
    return true;
}

fs::path dir_of(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Renames `from` over `to` and makes the rename durable.
bool durable_rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec && sync_path(dir_of(to), true);
}

// Moves the save and whichever of its companion files exist aside under one new name; returns it.
fs::path move_aside(const fs::path& file) {
    fs::path base = with(file, ".damaged-" + stamp());
    fs::path target = base;
    std::error_code ec;
    for (int i = 1; fs::exists(target, ec) || fs::exists(with(target, "-wal"), ec); ++i)
        target = with(base, "-" + std::to_string(i));
    fs::rename(file, target, ec);
    for (const char* suffix : kCompanions) {
        fs::path from = with(file, suffix);
        if (fs::exists(from, ec)) fs::rename(from, with(target, suffix), ec);
    }
    sync_path(dir_of(file), true);
    return target;
}

void remove_with_companions(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kCompanions) fs::remove(with(file, suffix), ec);
}

// Copies `from` to `to` safely: a new file beside `to`, synced, renamed over it, the folder synced.
bool durable_copy(const fs::path& from, const fs::path& to) {
    fs::path tmp = with(to, ".restore");
    std::error_code ec;
    fs::remove(tmp, ec);
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (ec || !sync_path(tmp, false) || !durable_rename(tmp, to)) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// A new, empty save: made beside `file`, synced and renamed into place, so a crash never leaves
// half a new save under the save's name.
bool create_fresh(const fs::path& file, const char* vfs, std::string& why) {
    fs::path tmp = with(file, ".new");
    remove_with_companions(tmp);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        std::random_device rd;
        std::uint32_t id = 0;
        while (id == 0) id = rd() & 0x7fffffffu;
        std::string sql = "PRAGMA application_id = " + std::to_string(kMagic) +
                          "; PRAGMA user_version = " + std::to_string(id) + "; BEGIN; " + kTables[0] + "; " +
                          kTables[1] + "; INSERT INTO integrity (id, keys, sum) VALUES (1, 0, " +
                          std::to_string(static_cast<std::int64_t>(id)) +
                          "); COMMIT; PRAGMA journal_mode = WAL";
        ok = exec(db, sql.c_str());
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

}  // namespace

fs::path default_save_path() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / "tatami" / "save.db";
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
    const fs::path tmp = with(backup, ".new");
    remove_with_companions(tmp);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs) == SQLITE_OK;
    if (ok) {
        std::string sql = "PRAGMA application_id = " + std::to_string(kMagic) +
                          "; PRAGMA user_version = " + std::to_string(snap.seed) + "; BEGIN; " + kTables[0] +
                          "; " + kTables[1] + "; INSERT INTO integrity (id, keys, sum) VALUES (1, " +
                          std::to_string(snap.keys) + ", " +
                          std::to_string(static_cast<std::int64_t>(snap.sum)) + ")";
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
    if (backups_) backups_->wait();
}

std::unique_ptr<SqliteStore> SqliteStore::open_checked(const fs::path& file, const Options& o,
                                                       std::string& why, bool& locked) {
    locked = false;
    if (!header_ok(file, why)) return nullptr;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, o.vfs);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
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
    sqlite3_busy_timeout(db, 0);
    auto busy = [&] {
        int e = sqlite3_errcode(db);
        return e == SQLITE_BUSY || e == SQLITE_LOCKED;
    };
    auto fail = [&](const std::string& w) {
        why = w;
        return nullptr;
    };
    // Exclusive locking: the first transaction takes the lock and keeps it while we run.
    if (!exec(db, "PRAGMA locking_mode=EXCLUSIVE") || !exec(db, "BEGIN IMMEDIATE")) {
        locked = busy();
        return fail(sqlite3_errmsg(db));
    }
    exec(db, "COMMIT");
    std::string out;
    if (!rows(db, "PRAGMA journal_mode=WAL", out) || out != "wal\n") {
        locked = busy();
        return fail(out.empty() ? sqlite3_errmsg(db) : "it cannot keep a write-ahead log");
    }
    if (!exec(db, "PRAGMA synchronous=FULL")) return fail(sqlite3_errmsg(db));
    if (!rows(db, "PRAGMA integrity_check", out)) return fail(sqlite3_errmsg(db));
    if (out != "ok\n") return fail("SQLite's integrity check failed");
    if (!rows(db, "PRAGMA application_id", out)) return fail(sqlite3_errmsg(db));
    if (out != std::to_string(kMagic) + "\n") return fail("it is not a tatami save");
    if (!rows(db, kSchemaQuery, out)) return fail(sqlite3_errmsg(db));
    if (out != expected_schema()) return fail("its tables are not those of a tatami save");
    if (!rows(db, "PRAGMA user_version", out)) return fail(sqlite3_errmsg(db));
    s->seed_ = std::strtoull(out.c_str(), nullptr, 10);
    if (s->seed_ == 0) return fail("it has no save number");

    // The integrity record, then every row, summed as the flushes summed them.
    sqlite3_stmt* st = nullptr;
    std::int64_t want_keys = -1, want_sum = 0;
    int records = 0;
    if (sqlite3_prepare_v2(db, "SELECT keys, sum FROM integrity", -1, &st, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++records;
        want_keys = sqlite3_column_int64(st, 0);
        want_sum = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db));
    if (records != 1) return fail("its integrity record is missing");

    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY rowid", -1, &st, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    std::int64_t keys = 0;
    std::uint64_t sum = s->seed_;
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
        s->load_value(key, static_cast<std::int32_t>(v));
        ++keys;
        sum += entry_hash(key, static_cast<std::int32_t>(v));
    }
    if (bad.empty() && rc != SQLITE_DONE && rc != SQLITE_ROW) bad = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (!bad.empty()) return fail(bad);
    if (keys != want_keys || static_cast<std::int64_t>(sum) != want_sum)
        return fail("its contents do not match its integrity record");

    if (sqlite3_prepare_v2(
            db,
            "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
            "excluded.value",
            -1, &s->put_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &s->del_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &s->wipe_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "UPDATE integrity SET keys = ?1, sum = ?2 WHERE id = 1", -1, &s->seal_,
                           nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    sqlite3_wal_hook(db, &SqliteStore::on_wal, s.get());
    if (o.backup) s->backups_ = std::make_unique<Backups>(backup_path(file), o.vfs, o.backup_thread, s.get());
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::error_code ec;
    s->backup_ones_ = fs::exists(backup_path(file), ec) ? s->ones_count() : -1;
    return s;
}

SqliteStore::OpenResult SqliteStore::open(const fs::path& file, const Options& o) {
    OpenResult r;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::path backup = backup_path(file);
    std::string why;
    bool locked = false;
    auto opened = [&](std::unique_ptr<SqliteStore> s, Status st, std::string msg) {
        // The save is ours now: what a start or a backup left when it was interrupted goes (never
        // anything but copies; while another copy held the save they might have been its own).
        remove_with_companions(with(file, ".new"));
        fs::remove(with(file, ".restore"), ec);
        remove_with_companions(with(backup, ".new"));
        r.store = std::move(s);
        r.status = st;
        r.message = std::move(msg);
        return std::move(r);
    };
    // The backup put in place of the save; if it is no good either, it is moved aside as well.
    auto try_backup = [&](std::string& note) -> std::unique_ptr<SqliteStore> {
        if (!o.backup || !fs::exists(backup, ec)) return nullptr;
        if (!durable_copy(backup, file)) return nullptr;
        std::string bwhy;
        bool block = false;
        auto s = open_checked(file, o, bwhy, block);
        if (s) return s;
        s.reset();
        remove_with_companions(file);  // only our copy of the backup
        fs::path moved = move_aside(backup);
        note = "; the backup " + backup.string() + " is damaged too (" + bwhy + ") and was moved to " +
               moved.string();
        return nullptr;
    };
    auto fresh = [&](Status st, const std::string& msg) {
        std::string fwhy;
        bool flock = false;
        std::unique_ptr<SqliteStore> s;
        if (create_fresh(file, o.vfs, fwhy)) s = open_checked(file, o, fwhy, flock);
        if (!s) {
            r.status = flock ? Status::Locked : Status::Failed;
            r.message =
                (msg.empty() ? "" : msg + "; ") + "cannot make a new save at " + file.string() + ": " + fwhy;
            return std::move(r);
        }
        return opened(std::move(s), st, msg);
    };

    if (!fs::exists(file, ec)) {
        std::string note;
        bool strays = false;
        for (const char* suffix : kCompanions) strays |= fs::exists(with(file, suffix), ec);
        if (strays) {
            fs::path moved = move_aside(file);
            note = "journal files without their save were moved to " + moved.string() + "*";
        }
        std::string bnote;
        if (auto s = try_backup(bnote))
            return opened(std::move(s), Status::Restored,
                          (note.empty() ? "" : note + "; ") + "the save " + file.string() +
                              " was missing; the progress was restored from the backup " + backup.string());
        std::string msg = note;
        if (!bnote.empty()) msg += (msg.empty() ? "the save " + file.string() + " was missing" : "") + bnote;
        return fresh(msg.empty() ? Status::Fresh : Status::MovedAside, msg);
    }

    if (auto s = open_checked(file, o, why, locked)) return opened(std::move(s), Status::Opened, "");
    if (locked) {
        r.status = Status::Locked;
        r.message = "the save " + file.string() +
                    " is in use by another copy of tatami; close that one first (nothing was changed)";
        return r;
    }
    fs::path moved = move_aside(file);
    std::string msg =
        "the save " + file.string() + " is damaged (" + why + "); it was moved to " + moved.string();
    std::string bnote;
    if (auto s = try_backup(bnote))
        return opened(std::move(s), Status::Restored,
                      msg + " and the progress was restored from the backup " + backup.string());
    return fresh(Status::MovedAside, msg + bnote + "; a new game record was started");
}

SqliteStore::~SqliteStore() {
    backups_.reset();  // the last backup is finished before the save closes
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    sqlite3_finalize(wipe_);
    sqlite3_finalize(seal_);
    if (db_) sqlite3_close_v2(db_);
}

void SqliteStore::say(const std::string& m) {
    if (on_message)
        on_message(m);
    else
        std::fprintf(stderr, "tatami: %s\n", m.c_str());
}

bool SqliteStore::write(bool wiped, const std::vector<Change>& changes) {
    if (!exec(db_, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    if (wiped) {
        ok = sqlite3_step(wipe_) == SQLITE_DONE;
        sqlite3_reset(wipe_);
    }
    for (const Change& c : changes) {
        if (!ok) break;
        sqlite3_stmt* st = c.value ? put_ : del_;
        sqlite3_bind_text(st, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
        if (c.value) sqlite3_bind_int64(st, 2, *c.value);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    if (ok) {
        // The store already holds what this transaction writes, so its sum is the save's new sum.
        sqlite3_bind_int64(seal_, 1, present_count());
        sqlite3_bind_int64(seal_, 2, static_cast<sqlite3_int64>(content_sum(seed_)));
        ok = sqlite3_step(seal_) == SQLITE_DONE && sqlite3_changes(db_) == 1;
        sqlite3_reset(seal_);
    }
    if (ok && exec(db_, "COMMIT")) return true;
    exec(db_, "ROLLBACK");
    return false;
}

bool SqliteStore::persist(bool wiped, const std::vector<Change>& changes) {
    if (failing_ && wait_ > 0) {  // the disk refused us lately: try again a little later
        --wait_;
        return false;
    }
    if (!write(wiped, changes)) {
        if (!failing_) {
            failing_ = true;
            backoff_ = 30;
            say(std::string("progress cannot be saved just now (") + sqlite3_errmsg(db_) +
                "); the game goes on and keeps trying");
        } else {
            backoff_ = std::min(backoff_ * 2, 960);
        }
        wait_ = backoff_;
        return false;
    }
    if (failing_) {
        failing_ = false;
        say("progress is being saved again");
    }
    // A milestone: a flag was set or cleared (a lock opened, an item found, a new game).
    if (options_.backup && (wiped || ones_count() != backup_ones_)) {
        Snapshot snap;
        snap.seed = seed_;
        snap.entries = entries();
        snap.keys = present_count();
        snap.sum = content_sum(seed_);
        backups_->post(std::move(snap));
        backup_ones_ = ones_count();
    }
    return true;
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
