#include "platform/store/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace tatami {
namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT";

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string stamp() {
    std::time_t t = std::time(nullptr);
    char b[32];
    std::strftime(b, sizeof b, "%Y%m%d-%H%M%S", std::gmtime(&t));
    return b;
}

// Moves the save and its journal files aside under one new name; returns that name.
std::filesystem::path move_aside(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += ".damaged-" + stamp();
    std::filesystem::path target = base;
    std::error_code ec;
    for (int i = 1; std::filesystem::exists(target, ec); ++i) {
        target = base;
        target += "-" + std::to_string(i);
    }
    for (const char* suffix : {"", "-wal", "-journal", "-shm"}) {
        std::filesystem::path from = file, to = target;
        from += suffix;
        to += suffix;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
    }
    return target;
}

}  // namespace

std::filesystem::path default_save_path() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / "tatami" / "save.db";
}

SqliteStore::OpenResult SqliteStore::open(const std::filesystem::path& file) {
    OpenResult r;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    bool existed = std::filesystem::exists(file, ec);
    std::string aside;

    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto fail_damaged = [&](const std::string& why) {
            sqlite3_close_v2(db);
            db = nullptr;
            std::filesystem::path moved = move_aside(file);
            aside = "the save " + file.string() + " could not be read (" + why + "); it was moved to " +
                    moved.string() + " and a new game record was started";
        };
        if (rc != SQLITE_OK) {
            if (attempt == 0 && existed) {
                fail_damaged(sqlite3_errstr(rc));
                continue;
            }
            r.message = "cannot open the save " + file.string() + ": " + sqlite3_errstr(rc);
            sqlite3_close_v2(db);
            return r;
        }
        sqlite3_busy_timeout(db, 0);
        // Exclusive locking: the first transaction takes the lock and keeps it while we run.
        if (!exec(db, "PRAGMA locking_mode=EXCLUSIVE") || !exec(db, "BEGIN IMMEDIATE")) {
            int e = sqlite3_errcode(db);
            if (e == SQLITE_BUSY || e == SQLITE_LOCKED) {
                sqlite3_close_v2(db);
                r.status = Status::Locked;
                r.message = "the save " + file.string() +
                            " is in use by another copy of tatami; close that one first (nothing was changed)";
                return r;
            }
            if (attempt == 0 && existed) {
                fail_damaged(sqlite3_errmsg(db));
                continue;
            }
            r.message = std::string("cannot use the save: ") + sqlite3_errmsg(db);
            sqlite3_close_v2(db);
            return r;
        }
        exec(db, "COMMIT");
        bool ok = exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=FULL");
        std::string why;
        if (ok) {
            sqlite3_stmt* st = nullptr;
            ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
                 sqlite3_step(st) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
            if (!ok) why = st ? sqlite3_errmsg(db) : "integrity check failed";
            sqlite3_finalize(st);
        } else {
            why = sqlite3_errmsg(db);
        }
        if (ok && !exec(db, kSchema)) {
            ok = false;
            why = sqlite3_errmsg(db);
        }
        auto s = std::unique_ptr<SqliteStore>(new SqliteStore());
        s->file_ = file;
        s->db_ = db;
        if (ok) {
            sqlite3_stmt* st = nullptr;
            ok = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY rowid", -1, &st, nullptr) == SQLITE_OK;
            int step = SQLITE_DONE;
            while (ok && (step = sqlite3_step(st)) == SQLITE_ROW) {
                if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
                    ok = false;
                    why = "a row of the wrong kind";
                    break;
                }
                sqlite3_int64 v = sqlite3_column_int64(st, 1);
                if (v < INT32_MIN || v > INT32_MAX) {
                    ok = false;
                    why = "a value outside 32-bit integers";
                    break;
                }
                s->load_value(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), static_cast<std::int32_t>(v));
            }
            if (ok && step != SQLITE_DONE && step != SQLITE_ROW) {
                ok = false;
                why = sqlite3_errmsg(db);
            }
            sqlite3_finalize(st);
        }
        if (ok) {
            ok = sqlite3_prepare_v2(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                    -1, &s->put_, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &s->del_, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &s->wipe_, nullptr) == SQLITE_OK;
            if (!ok) why = sqlite3_errmsg(db);
        }
        if (!ok) {
            s.reset();  // closes db
            if (attempt == 0 && existed) {
                std::filesystem::path moved = move_aside(file);
                aside = "the save " + file.string() + " is damaged (" + why + "); it was moved to " + moved.string() +
                        " and a new game record was started";
                continue;
            }
            r.message = "cannot use the save " + file.string() + ": " + why;
            return r;
        }
        r.store = std::move(s);
        r.status = !aside.empty() ? Status::MovedAside : existed ? Status::Opened : Status::Fresh;
        r.message = aside;
        return r;
    }
    r.message = aside.empty() ? "cannot open the save" : aside;
    return r;
}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    sqlite3_finalize(wipe_);
    if (db_) sqlite3_close_v2(db_);
}

bool SqliteStore::persist(bool wiped, const std::vector<Change>& changes) {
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
    if (ok && exec(db_, "COMMIT")) return true;
    exec(db_, "ROLLBACK");
    return false;
}

}  // namespace tatami
