#pragma once
// Opening a web address in the system browser. Only https:// addresses are ever opened.
#include <string>
#include <string_view>
#include <vector>

namespace tatami {

// True for an address that may be handed to the system browser: https, a host, no spaces or
// control characters.
bool is_safe_https_url(std::string_view url);

class Browser {
public:
    virtual ~Browser() = default;
    // Returns false (and opens nothing) for an address that is not a safe https address.
    virtual bool open(const std::string& url) = 0;
};

class RecordingBrowser : public Browser {
public:
    bool open(const std::string& url) override {
        if (!is_safe_https_url(url)) return false;
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Starts xdg-open through posix_spawnp with an argument vector, never through a shell.
class SystemBrowser : public Browser {
public:
    bool open(const std::string& url) override;
};

}  // namespace tatami
