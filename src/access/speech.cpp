/*
 * Speaks by running an external program from a worker thread. say() leaves the words in a slot for
 * one text and wakes run(), which takes them and starts the program twice, to cancel and then to
 * speak. The flags and the child's id are shared under m_, and one condition variable serves both
 * run() and wait_idle(), which is why it is signalled with notify_all().
 */
#include "access/speech.h"

#include <cstdlib>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace tatami::access {

std::string Speech::path_of_process() {
    const char* p = std::getenv("PATH");
    return p ? p : "";
}

std::filesystem::path Speech::find(const std::string& path) {
#ifdef __EMSCRIPTEN__
    (void)path;
    return {};
#else
    std::size_t from = 0;
    // Empty entries are skipped: "a::b" tries a, then b. The last entry sets `from` to size + 1,
    // which ends the loop.
    while (from <= path.size()) {
        std::size_t to = path.find(':', from);
        if (to == std::string::npos) to = path.size();
        std::string dir = path.substr(from, to - from);
        if (!dir.empty()) {
            std::filesystem::path p = std::filesystem::path(dir) / "spd-say";
            std::error_code ec;
            // The leading :: is needed: inside this namespace, access alone names tatami::access
            // and not the POSIX function.
            if (std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0) return p;
        }
        from = to + 1;
    }
    return {};
#endif
}

Speech::Speech(const std::string& path) : program_(find(path)) {
    if (on()) worker_ = std::thread([this] { run(); });
}

Speech::~Speech() {
    {
        std::lock_guard<std::mutex> l(m_);
        stop_ = true;
#ifndef __EMSCRIPTEN__
        if (child_ > 0) kill(child_, SIGKILL);  // a client that hangs never holds the game's close
#endif
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void Speech::say(const std::string& words) {
    if (!on() || words.empty()) return;
    {
        std::lock_guard<std::mutex> l(m_);
        next_ = words;
        pending_ = true;
    }
    cv_.notify_all();
}

void Speech::wait_idle() {
    if (!on()) return;
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [this] { return stop_ || (!pending_ && !busy_); });
}

void Speech::run() {
    for (;;) {
        std::string words;
        {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait(l, [this] { return stop_ || pending_; });
            if (stop_) return;
            words = std::move(next_);
            pending_ = false;
            // Set under the same lock that clears pending_, so wait_idle() cannot find both false
            // while these words are still to be spoken.
            busy_ = true;
        }
        const std::string prog = program_.string();
        const char* cancel[] = {prog.c_str(), "-C", nullptr};
        spawn(cancel);
        // "--" ends the options, so words that begin with a dash are not parsed as one.
        const char* say[] = {prog.c_str(), "--", words.c_str(), nullptr};
        spawn(say);
        {
            std::lock_guard<std::mutex> l(m_);
            busy_ = false;
        }
        cv_.notify_all();
    }
}

int Speech::spawn(const char* const* argv) {
#ifdef __EMSCRIPTEN__
    (void)argv;
    return -1;
#else
    pid_t pid = 0;
    {
        // The stop test, the start and the storing of child_ share one lock, so the destructor
        // cannot come between the start and the storing and miss the child.
        std::lock_guard<std::mutex> l(m_);
        if (stop_) return -1;
        // Its own messages (a speech server that does not start) stay out of the game's terminal.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        int r = posix_spawn(&pid, argv[0], &quiet, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (r != 0) return -1;
        child_ = pid;
    }
    int status = 0;
    // Waits without the lock, so say() and the destructor can take it while the program runs.
    pid_t got = waitpid(pid, &status, 0);
    {
        std::lock_guard<std::mutex> l(m_);
        child_ = 0;
    }
    return got == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace tatami::access
