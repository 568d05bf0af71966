#pragma once
// The files around a save, below SQLite: the lock file that one running copy holds, temporary
// names no other copy can take, moving a damaged save aside with its log files, durable copies and
// renames, and the first look at a file before SQLite may touch it.
#include <filesystem>
#include <string>

namespace tatami::save_files {

namespace fs = std::filesystem;

// `p` with `suffix` appended to its file name.
fs::path with(const fs::path& p, const std::string& suffix);
fs::path dir_of(const fs::path& file);

// The log and lock files SQLite keeps beside a database.
inline constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

// <save>.lock, held with flock() by the one copy of the game that uses the save, from before its
// first look at the files until it closes. The file itself stays (removing it would race).
class Lock {
  public:
    enum class State { Held, Busy, Unavailable };
    explicit Lock(const fs::path& save);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    State state() const { return state_; }
    const std::string& why() const { return why_; }  // Unavailable: the system's reason

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string why_;
};

// A name beside `p` that only this process uses: <p><tag>-<pid>-<random>.
fs::path unique_temp(const fs::path& p, const std::string& tag);
// Removes what interrupted starts and backups left: <save>.new-*, <save>.restore-*,
// <save>.backup.new-* (and their log files). Only the lock holder calls it.
void remove_leftovers(const fs::path& save);

bool sync_path(const fs::path& p, bool dir);
// Renames `from` over `to` and makes the rename durable.
bool durable_rename(const fs::path& from, const fs::path& to);
// Copies `from` to `to`: a new file beside `to`, synced, renamed over it, the folder synced.
bool durable_copy(const fs::path& from, const fs::path& to);
// Moves the save and whichever of its companion files exist aside under one new name, returned.
fs::path move_aside(const fs::path& file);
void remove_with_companions(const fs::path& file);

// What stands at a path, without following a last symbolic link and without opening it.
enum class Kind { Missing, Regular, Other };
Kind kind_of(const fs::path& p, std::string* what = nullptr);  // what: "a symbolic link", "a folder", ...

// Whether this process may create and replace files in the save's folder and write the save.
// False with the reason ("the folder ... is read-only", ...).
bool writable(const fs::path& save, std::string& why);

// The first look at a save, before SQLite may write to it.
enum class Header { Ok, Damaged, Unreadable };
Header check_header(const fs::path& file, std::string& why);

}  // namespace tatami::save_files
