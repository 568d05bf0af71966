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

// Starts xdg-open through posix_spawnp with an argument vector, never through a shell. Every
// child is reaped: those that have finished at each open, and at the end the ones finished by
// then. One still running then (a browser xdg-open waits for) is not waited for: it goes on
// without us and the system reaps it, so the game never hangs on quitting and leaves no defunct
// process behind.
class SystemBrowser : public Browser {
  public:
    SystemBrowser() { pending_.reserve(8); }
    SystemBrowser(const SystemBrowser&) = delete;
    SystemBrowser& operator=(const SystemBrowser&) = delete;
    ~SystemBrowser() override;
    bool open(const std::string& url) override;
    // The process ids of the openers started and not reaped yet (for tests).
    const std::vector<int>& pending() const { return pending_; }

  private:
    void reap_finished();
    std::vector<int> pending_;
};

}  // namespace tatami
