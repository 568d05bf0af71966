// Saves that cannot be used although nothing in them is damaged: a read-only folder, a file the
// game may not read, a log file that is a symbolic link, a save from a newer version, one that
// another copy or another program holds. Each is said as what it is, and nothing is moved,
// replaced or deleted. A save of the older format is brought up to this one in one transaction.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "platform/store/sqlite/sqlite_store.h"
#include "store/child.h"
#include "store/fault_vfs.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;
using Status = SqliteStore::Status;
using Files = std::map<std::string, std::string>;

// Every file of the folder but the lock file, by name, with its bytes (a symbolic link by target).
Files files_of(const test::TempDir& dir) {
    Files out;
    for (auto& e : fs::directory_iterator(dir.path)) {
        const std::string n = e.path().filename().string();
        if (n.ends_with(".lock")) continue;
        out[n] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : test::read_text(e.path());
    }
    return out;
}

void sql(const fs::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << statements << ": " << err;
    sqlite3_free(err);
    sqlite3_close_v2(db);
}

std::string one_value(const fs::path& file, const char* query) {
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(
        db, query,
        [](void* o, int, char** v, char**) {
            *static_cast<std::string*>(o) = v[0] ? v[0] : "NULL";
            return 0;
        },
        &out, nullptr);
    sqlite3_close_v2(db);
    return out;
}

// What one open found, in a form that can cross a pipe.
struct Seen {
    int status = -1;
    std::string message;
    std::int32_t flag = -1;  // KEY_T1OPEN as the store holds it; -1: no store
    bool upgraded = false;
};

Seen open_here(const fs::path& file) {
    auto r = SqliteStore::open(file);
    Seen s{static_cast<int>(r.status), r.message, r.store ? r.store->get("KEY_T1OPEN", 0) : -1,
           r.store && r.store->upgraded()};
    return s;
}

// The permission cases prove nothing as root (root passes every permission check), so there the
// open runs in a child process as the unprivileged user "nobody"; otherwise in a child as we are.
Seen open_unprivileged(const fs::path& file) {
    int p[2];
    if (::pipe(p) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        Seen s = open_here(file);
        std::string out = std::to_string(s.status) + "\n" + std::to_string(s.flag) + "\n" +
                          (s.upgraded ? "1" : "0") + "\n" + s.message;
        ssize_t n = ::write(p[1], out.data(), out.size());
        ::_exit(n == static_cast<ssize_t>(out.size()) ? 0 : 3);
    }
    ::close(p[1]);
    std::string got;
    char b[4096];
    for (ssize_t n; (n = ::read(p[0], b, sizeof b)) > 0;) got.append(b, static_cast<std::size_t>(n));
    ::close(p[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    Seen s;
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return s;
    std::istringstream in(got);
    std::string line;
    std::getline(in, line);
    s.status = std::stoi(line);
    std::getline(in, line);
    s.flag = std::stoi(line);
    std::getline(in, line);
    s.upgraded = line == "1";
    std::getline(in, s.message, '\0');
    return s;
}

// A good save with lock 1 open, and its backup, closed normally.
void make_good(const fs::path& file) {
    auto r = SqliteStore::open(file);
    ASSERT_TRUE(r.store) << r.message;
    r.store->set("KEY_T1OPEN", 1);
    r.store->flush();
}

TEST(SaveDiagnosis, EveryCaseSaysWhatItIsAndLeavesTheFilesAlone) {
    struct Case {
        const char* what;
        // Prepares the folder; what it returns is held until the open is done (another holder).
        std::function<std::shared_ptr<void>(const test::TempDir&)> prepare;
        bool unprivileged;
        Status status;
        const char* message;
        std::int32_t flag;  // what the store holds afterwards; -1: no store, the game plays unsaved
    };
    const Case cases[] = {
        {"a read-only folder",
         [](const test::TempDir& d) {
             ::chmod(d.path.c_str(), 0555);
             return nullptr;
         },
         true, Status::ReadOnly, "cannot be written: its folder", 1},
        {"a read-only folder without the lock file (the first start there)",
         [](const test::TempDir& d) {
             fs::remove(d / "save.db.lock");
             ::chmod(d.path.c_str(), 0555);
             return nullptr;
         },
         true, Status::ReadOnly, "cannot be written: its folder", 1},
        {"a save the game may not read",
         [](const test::TempDir& d) {
             ::chmod(d.path.c_str(), 0777);
             ::chmod((d / "save.db").c_str(), 0);
             return nullptr;
         },
         true, Status::Untouched, "cannot be read (Permission denied)", -1},
        {"a log file that is a symbolic link",
         [](const test::TempDir& d) {
             test::write_text(d / "elsewhere", "");
             fs::create_symlink(d / "elsewhere", d / "save.db-wal");
             return nullptr;
         },
         false, Status::Untouched, "save.db-wal is a symbolic link", -1},
        {"a save made by a newer version (one more table)",
         [](const test::TempDir& d) {
             sql(d / "save.db", "CREATE TABLE later (x); PRAGMA user_version = 3");
             return nullptr;
         },
         false, Status::Newer, "made by a newer version of tatami (save format 3", -1},
        {"another copy of the game holds it",
         [](const test::TempDir& d) {
             auto r = SqliteStore::open(d / "save.db");
             EXPECT_EQ(r.status, Status::Opened) << r.message;
             return std::shared_ptr<void>(std::move(r.store));
         },
         false, Status::Locked, "in use by another copy of tatami (open in another window)", -1},
        {"another program holds it (no lock file)",
         [](const test::TempDir& d) {
             sqlite3* db = nullptr;
             sqlite3_open_v2((d / "save.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
             sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; COMMIT", nullptr, nullptr,
                          nullptr);
             return std::shared_ptr<void>(db, [](void* p) { sqlite3_close_v2(static_cast<sqlite3*>(p)); });
         },
         false, Status::Locked, "is in use by another program (database is locked)", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir("diagnosis");
        make_good(dir / "save.db");
        auto held = c.prepare(dir);
        const Files before = files_of(dir);
        Seen s = c.unprivileged ? open_unprivileged(dir / "save.db") : open_here(dir / "save.db");
        ::chmod(dir.path.c_str(), 0755);
        ::chmod((dir / "save.db").c_str(), 0644);
        const Files after = files_of(dir);
        held.reset();
        EXPECT_EQ(s.status, static_cast<int>(c.status)) << s.message;
        EXPECT_NE(s.message.find(c.message), std::string::npos) << s.message;
        EXPECT_EQ(s.message.find("damaged"), std::string::npos) << s.message;
        EXPECT_EQ(s.flag, c.flag) << s.message;
        EXPECT_TRUE(after == before) << "a file was moved, replaced or deleted";
    }
}

// The format before the save's number had a table of its own: two tables, the number in
// user_version. It opens with its record and is brought up to this format in one transaction; a
// disk failing during that leaves it exactly as it was, to be brought up on the next start.
TEST(SaveDiagnosis, AnOlderFormatIsBroughtUpInOneTransaction) {
    test::TempDir dir("older");
    const auto save = dir / "save.db";
    make_good(save);
    const std::string number = one_value(save, "SELECT number FROM save");
    sql(save, "BEGIN; DROP TABLE save; PRAGMA user_version = " + number +
                  "; COMMIT; PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_EQ(one_value(save, "PRAGMA user_version"), number);
    const std::string older = test::read_text(save);

    test::install_fault_vfs();
    SqliteStore::Options o;
    o.vfs = "fault";
    test::faults().reset(test::Faults::Kind::Write, 1, true);
    {
        auto r = SqliteStore::open(save, o);
        test::faults().off();
        EXPECT_EQ(r.status, Status::Untouched) << r.message;
        EXPECT_NE(r.message.find("could not be brought up to this version's format"), std::string::npos)
            << r.message;
    }
    EXPECT_TRUE(test::read_text(save) == older) << "a failed upgrade must leave the save as it was";
    EXPECT_EQ(dir.names("save.db.damaged"), std::vector<std::string>{});

    Seen s = open_here(save);
    EXPECT_EQ(s.status, static_cast<int>(Status::Opened)) << s.message;
    EXPECT_TRUE(s.upgraded);
    EXPECT_EQ(s.flag, 1);
    EXPECT_EQ(one_value(save, "PRAGMA user_version"), "2");
    EXPECT_EQ(one_value(save, "SELECT number FROM save"), number);
    Seen again = open_here(save);
    EXPECT_EQ(again.status, static_cast<int>(Status::Opened)) << again.message;
    EXPECT_FALSE(again.upgraded);
    EXPECT_EQ(again.flag, 1);
}

// Where the save lives: the XDG rules. XDG_DATA_HOME counts only as an absolute path; without it
// the save is under HOME; without HOME, under the home folder the user database gives, and the
// note says so. Never silently under the current folder.
TEST(SavePlace, FollowsTheXdgRulesAndSaysWhereTheSaveIsWithoutAHome) {
    struct Case {
        const char *xdg, *home;
        std::string path;  // empty: the user database's home folder
        const char* note;  // empty: nothing to say
    };
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_TRUE(pw && pw->pw_dir);
    const std::string user_home = std::string(pw->pw_dir) + "/.local/share/tatami/save.db";
    const Case cases[] = {
        {"/data/xdg", "/home/player", "/data/xdg/tatami/save.db", ""},
        {nullptr, "/home/player", "/home/player/.local/share/tatami/save.db", ""},
        {"", "/home/player", "/home/player/.local/share/tatami/save.db", ""},
        {"relative/xdg", "/home/player", "/home/player/.local/share/tatami/save.db",
         "XDG_DATA_HOME (relative/xdg) is not an absolute path, so it is ignored"},
        {nullptr, nullptr, user_home, "HOME is not set; the save is "},
        {nullptr, "relative-home", user_home, "HOME (relative-home) is not an absolute path"},
    };
    const std::string old_xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const bool had_xdg = std::getenv("XDG_DATA_HOME"), had_home = std::getenv("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        std::string note;
        EXPECT_EQ(default_save_path(&note).string(), c.path);
        if (*c.note) {
            EXPECT_NE(note.find(c.note), std::string::npos) << note;
        } else {
            EXPECT_EQ(note, "");
        }
    }
    had_xdg ? ::setenv("XDG_DATA_HOME", old_xdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    had_home ? ::setenv("HOME", old_home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace tatami
