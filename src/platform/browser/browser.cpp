#include "platform/browser/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace tatami {

bool is_safe_https_url(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    if (url[scheme.size()] == '/' || url[scheme.size()] == '-') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
    return true;
}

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
