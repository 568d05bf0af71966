// The desktop's link opener: xdg-open, started without a shell. The browser build opens links in
// a new tab instead (platform/web/web_browser.cpp) and leaves this file out.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>

#include "platform/browser/browser.h"

extern char** environ;

namespace tatami {

SystemBrowser::~SystemBrowser() {
    reap_finished();
}

// Never blocks: a child still running stays pending until a later open or the end.
void SystemBrowser::reap_finished() {
    std::erase_if(pending_, [](int pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);  // reaped, or not ours to wait for any more
    });
}

bool SystemBrowser::open(const std::string& url) {
    reap_finished();
    if (!is_safe_https_url(url)) return false;
    char prog[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "tatami: could not start xdg-open to open %s\n", url.c_str());
        return false;
    }
    // xdg-open usually returns once it has handed the address over; it is reaped at the next open
    // or at the end, never waited for here.
    pending_.push_back(pid);
    return true;
}

}  // namespace tatami
