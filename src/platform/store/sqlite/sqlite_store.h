#pragma once
// The save: a SQLite database in WAL mode, one connection, exclusive locking. The keys that changed
// during a frame are written at the end of that frame in one transaction; a frame without a change
// writes nothing. A damaged or unreadable save is moved aside (with its -wal and -journal files)
// and the game starts fresh, saying so; a save held by another running copy is left alone.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tatami {

class SqliteStore : public Store {
public:
    enum class Status { Opened, Fresh, MovedAside, Locked, Failed };
    struct OpenResult {
        std::unique_ptr<SqliteStore> store;  // null when Locked or Failed
        Status status = Status::Failed;
        std::string message;                 // what happened, for the player (stderr)
    };
    static OpenResult open(const std::filesystem::path& file);
    ~SqliteStore() override;

    const std::filesystem::path& file() const { return file_; }

protected:
    bool persist(bool wiped, const std::vector<Change>& changes) override;

private:
    SqliteStore() = default;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* wipe_ = nullptr;
};

// The default save file: <per-user data dir>/tatami/save.db ($XDG_DATA_HOME or ~/.local/share).
std::filesystem::path default_save_path();

}  // namespace tatami
