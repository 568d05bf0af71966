// The desktop's link opener: xdg-open, started without a shell. The browser build opens links in
// a new tab instead (platform/web/web_browser.cpp) and leaves this file out.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

#include "platform/browser/browser.h"

extern char** environ;

namespace tatami {

bool SystemBrowser::open(const std::string& url) {
    if (!is_safe_https_url(url)) return false;
    char prog[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "tatami: could not start xdg-open to open %s\n", url.c_str());
        return false;
    }
    // xdg-open returns quickly once it has handed the address over; reap it without blocking later.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

}  // namespace tatami
