#pragma once
// The game as a child process, for the save tests: build/tatami started with an argument vector
// (never a shell), its output kept in a file, and optionally a pipe on its fd 3 that carries the
// --report-flushes lines. A Child that is still running when it goes out of scope is killed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tatami::test {

inline std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_text(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A fresh, empty directory under the system's temporary one; removed with its contents at the end.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& tag) {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("tatami-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    // Names in the directory that begin with `prefix`.
    std::vector<std::string> names(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(path)) {
            std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

class Child {
  public:
    // Starts `TATAMI_BINARY args...`; stdout and stderr go to `log`. With `report`, a pipe is the
    // child's fd 3 (pass "--report-flushes", "3" in args).
    Child(const std::vector<std::string>& args, const std::filesystem::path& log, bool report = false)
        : log_(log) {
        std::vector<std::string> all{TATAMI_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        int fds[2] = {-1, -1};
        if (report) {
            if (::pipe2(fds, O_CLOEXEC) != 0) return;
            posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
        }
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        if (report) {
            ::close(fds[1]);
            pipe_ = fds[0];
        }
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (pipe_ >= 0) ::close(pipe_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }

    // The next report line; none when the child closed the pipe (or after a minute of silence,
    // which only a hung child causes).
    std::optional<std::string> line() {
        while (true) {
            auto nl = buf_.find('\n');
            if (nl != std::string::npos) {
                std::string l = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                return l;
            }
            pollfd p{pipe_, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) return std::nullopt;
            char b[8192];
            ssize_t n = ::read(pipe_, b, sizeof b);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            buf_.append(b, static_cast<std::size_t>(n));
        }
    }

    void kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    // Waits for the end: the exit status, or 128 + the signal that ended it.
    int wait() {
        if (pid_ <= 0) return -1;
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
    }
    std::string output() const { return read_text(log_); }

  private:
    pid_t pid_ = -1;
    int pipe_ = -1;
    std::string buf_;
    std::filesystem::path log_;
};

// Runs the game to its end; returns the exit status and leaves its output in `out`.
inline int run_game(const std::vector<std::string>& args, const std::filesystem::path& log,
                    std::string* out = nullptr) {
    Child c(args, log);
    int st = c.wait();
    if (out) *out = c.output();
    return st;
}

}  // namespace tatami::test
