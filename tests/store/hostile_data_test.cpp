// Every kind of data file the game and its lint read, replaced by something hostile (a folder, a
// pipe, a file past its size limit, a link to /dev/zero or /dev/urandom, bytes that are no UTF-8,
// the right syntax holding the wrong types), under each way the game runs: headless play, a
// replay, the lint and a shot. Each run ends by itself within a time limit, is never killed by a
// signal or an uncaught exception, and names the file whenever the file matters to it: the game
// refuses to start without a file it needs, goes on without the hints (saying so once), and the
// lint lists the file among its errors.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <sstream>

#include "platform/scene/data_file.h"
#include "store/child.h"
#include "support/test_game.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;

constexpr int kTimeLimitSeconds = 60;  // a limit on a hang, far above a run's half second

enum class Mode { Play, Replay, Lint, Shot };
constexpr Mode kModes[] = {Mode::Play, Mode::Replay, Mode::Lint, Mode::Shot};
const char* name_of(Mode m) {
    return m == Mode::Play ? "play" : m == Mode::Replay ? "replay" : m == Mode::Lint ? "lint" : "shot";
}

// What a run must do when the file is hostile.
enum class Expect {
    Fails,       // exits non-zero, naming the file
    SaysOnce,    // plays on (exit 0), naming the file, each problem once
    Unread,      // the mode never reads it: plays on (exit 0)
    NamedIfBad,  // either; a failing run names the file (a picture or a clip the headless game
                 // only looks up: one that is no regular file is missing to it)
};

struct Kind {
    const char* what;
    const char* file;        // under the data folder
    const char* named;       // how the messages name it
    const char* wrong_type;  // the right syntax, the wrong types
    DataKind kind;
    Expect play, replay, lint, shot;
    Expect in(Mode m) const {
        return m == Mode::Play ? play : m == Mode::Replay ? replay : m == Mode::Lint ? lint : shot;
    }
};

const Kind kKinds[] = {
    {"settings", "settings.json", "settings.json", R"({"store_page_url": 5, "privacy_url": ["x"]})",
     DataKind::Settings, Expect::Fails, Expect::Fails, Expect::Fails, Expect::Fails},
    {"a scene file", "scenes/GameScene/locks.json", "locks.json", R"({"objects": {"a": 1}, "include": 3})",
     DataKind::Scene, Expect::Fails, Expect::Fails, Expect::Fails, Expect::Fails},
    {"the hints", "hints.json", "hints.json", R"({"gates": [1], "hints": [{"id": 5, "needs": "x"}, 7]})",
     DataKind::Hints, Expect::SaysOnce, Expect::SaysOnce, Expect::Fails, Expect::SaysOnce},
    {"what the lint allows", "lint.json", "lint.json", R"({"overlap": 5, "unbound": [{"reason": 1}]})",
     DataKind::Lint, Expect::Unread, Expect::Unread, Expect::Fails, Expect::Unread},
    {"a sound recipe", "sounds/push1.json", "push1", R"({"wave": 5, "volume": "loud", "notes": [[1]]})",
     DataKind::SoundRecipe, Expect::NamedIfBad, Expect::NamedIfBad, Expect::Fails, Expect::NamedIfBad},
    {"the words of the accessible list", "strings/spoken/en.json", "en.json", R"({"heading": 5, "x": [1]})",
     DataKind::Strings, Expect::Unread, Expect::Unread, Expect::Fails, Expect::Unread},
    {"a picture", "pictures/views/WALL_FRONT.svg", "WALL_FRONT.svg", R"({"not": "a picture"})",
     DataKind::Picture, Expect::NamedIfBad, Expect::NamedIfBad, Expect::Fails, Expect::Fails},
};

struct Hostile {
    const char* what;
    void (*make)(const fs::path& at, const Kind& k);
};

void put(const fs::path& at, const std::string& bytes) {
    test::write_text(at, bytes);
}

const Hostile kHostile[] = {
    {"a folder", [](const fs::path& at, const Kind&) { fs::create_directory(at); }},
    {"a pipe", [](const fs::path& at, const Kind&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    {"past its size limit",
     [](const fs::path& at, const Kind& k) { put(at, std::string(max_bytes(k.kind) + 1, ' ')); }},
    {"a link to /dev/zero", [](const fs::path& at, const Kind&) { fs::create_symlink("/dev/zero", at); }},
    {"a link to /dev/urandom",
     [](const fs::path& at, const Kind&) { fs::create_symlink("/dev/urandom", at); }},
    {"bytes that are no UTF-8",
     [](const fs::path& at, const Kind& k) {
         put(at, fs::path(k.file).extension() == ".svg"
                     ? "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>\xff\xfe\xc3</text></svg>"
                     : "{\"comment\": \"\xff\xfe\xc3\"}");
     }},
    {"the wrong types", [](const fs::path& at, const Kind& k) { put(at, k.wrong_type); }},
};

// A copy of the game's data made of links to its files and folders, but for the folders on the
// way to `k`'s file, which are folders of their own; that file is replaced by `h`.
void hostile_data(const fs::path& dir, const Kind& k, const Hostile& h) {
    fs::path from = fs::absolute(test::game_data()), to = dir;
    fs::create_directories(to);
    for (const fs::path& step : fs::path(k.file)) {
        for (const auto& e : fs::directory_iterator(from))
            if (e.path().filename() != step) fs::create_symlink(e.path(), to / e.path().filename());
        from /= step;
        to /= step;
        if (fs::is_directory(from)) fs::create_directory(to);
    }
    h.make(to, k);
}

std::vector<std::string> args_for(Mode m, const fs::path& data, const fs::path& work) {
    const std::string d = data.string();
    switch (m) {
        case Mode::Play:
            return {"--headless",
                    "--frames",
                    "3",
                    "--scene",
                    "GameScene",
                    "--data",
                    d,
                    "--save",
                    (work / "save.db").string()};
        case Mode::Replay:
            return {"replay", (work / "play.replay").string(), "--data", d};
        case Mode::Lint:
            return {"lint", "--data", d};
        case Mode::Shot:
            return {"shot", "GameScene", (work / "shot.png").string(), "--data", d};
    }
    return {};
}

// One run of the game with its output in a file, ended by SIGKILL if it passes the time limit.
struct GameRun {
    std::string label;
    Expect expect;
    std::string named;
    fs::path log;
    pid_t pid = -1;
    int pidfd = -1;
    int status = -1;  // exit status, or 128 + signal
    bool timed_out = false;
};

void start(GameRun& r, const std::vector<std::string>& args) {
    std::vector<std::string> all{TATAMI_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    r.pid = ::fork();
    if (r.pid == 0) {
        const int out = ::open(r.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // A reader that swallows /dev/zero whole stops at 4 GB, not at the machine's end.
        rlimit as{4ull << 30, 4ull << 30};
        ::setrlimit(RLIMIT_AS, &as);
#endif
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    r.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, r.pid, 0));
}

// Runs every one, `at_once` at a time; whatever still runs when none has ended for
// kTimeLimitSeconds is killed as hung.
void run_all(std::vector<std::pair<GameRun*, std::vector<std::string>>>& todo, std::size_t at_once) {
    std::vector<GameRun*> running;
    std::size_t next = 0;
    while (next < todo.size() || !running.empty()) {
        while (running.size() < at_once && next < todo.size()) {
            start(*todo[next].first, todo[next].second);
            running.push_back(todo[next++].first);
        }
        std::vector<pollfd> fds;
        for (GameRun* r : running) fds.push_back({r->pidfd, POLLIN, 0});
        const bool hung = ::poll(fds.data(), fds.size(), kTimeLimitSeconds * 1000) <= 0;
        std::vector<GameRun*> still;
        for (std::size_t i = 0; i < running.size(); ++i) {
            GameRun* r = running[i];
            if (!hung && !(fds[i].revents & POLLIN)) {
                still.push_back(r);
                continue;
            }
            int st = 0;
            if (hung) {
                r->timed_out = true;
                ::kill(r->pid, SIGKILL);
            }
            ::waitpid(r->pid, &st, 0);
            ::close(r->pidfd);
            r->status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
        running.swap(still);
    }
}

void check(const GameRun& r) {
    SCOPED_TRACE(r.label);
    const std::string out = test::read_text(r.log);
    ASSERT_FALSE(r.timed_out) << "it hung: " << out;
    ASSERT_LT(r.status, 128) << "killed by a signal: " << out;
    EXPECT_EQ(out.find("terminate called"), std::string::npos) << out;
    const std::string& name = r.named;
    switch (r.expect) {
        case Expect::Fails:
            EXPECT_NE(r.status, 0) << out;
            EXPECT_NE(out.find(name), std::string::npos) << out;
            break;
        case Expect::SaysOnce: {
            EXPECT_EQ(r.status, 0) << out;
            std::istringstream lines(out);
            std::set<std::string> said;
            for (std::string l; std::getline(lines, l);)
                if (l.find(name) != std::string::npos) {
                    EXPECT_TRUE(said.insert(l).second) << "said twice: " << l;
                }
            EXPECT_FALSE(said.empty()) << out;
            break;
        }
        case Expect::Unread:
            EXPECT_EQ(r.status, 0) << out;
            break;
        case Expect::NamedIfBad:
            if (r.status != 0) {
                EXPECT_NE(out.find(name), std::string::npos) << out;
            }
            break;
    }
}

TEST(HostileFiles, EveryKindOfDataFileUnderEveryModeIsAMessageNeverAHangOrACrash) {
    test::TempDir top("hostile-data");
    const std::string replay = "load TitleScene\nframes 2\nload GameScene\nframes 2\n";
    std::vector<GameRun> runs;
    runs.reserve(std::size(kKinds) * std::size(kHostile) * std::size(kModes));
    std::vector<std::pair<GameRun*, std::vector<std::string>>> todo;
    int n = 0;
    for (const Kind& k : kKinds)
        for (const Hostile& h : kHostile) {
            const fs::path work = top / std::to_string(n++);
            fs::create_directories(work);
            hostile_data(work / "data", k, h);
            test::write_text(work / "play.replay", replay);
            for (Mode m : kModes) {
                runs.push_back({std::string(k.what) + " as " + h.what + ", " + name_of(m), k.in(m), k.named,
                                work / (std::string(name_of(m)) + ".log")});
                todo.emplace_back(&runs.back(), args_for(m, work / "data", work));
            }
        }
    run_all(todo, 8);  // eight at a time: the machine is shared
    for (const GameRun& r : runs) check(r);
}

}  // namespace
}  // namespace tatami
