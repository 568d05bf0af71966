#pragma once
// The advertising client: a banner at the top of the screen and a full-screen advertisement.
// Ours is a local stand-in with no network; the recording client keeps the events for replays.
#include <functional>
#include <string>
#include <vector>

namespace tatami {

struct AdRequest {
    std::vector<std::string> test_devices;
};

using AdHandle = int;  // 0 is no advertisement

class AdClient {
  public:
    virtual ~AdClient() = default;
    // A full-width banner at the top of the screen; the client picks its height.
    virtual AdHandle create_banner(const std::string& unit_id) = 0;
    virtual void load_banner(AdHandle h, const AdRequest& r) = 0;
    virtual void show_banner(AdHandle h) = 0;
    virtual void destroy_banner(AdHandle h) = 0;
    // `on_closed` may be called from any thread when the player closes the advertisement.
    virtual AdHandle create_interstitial(const std::string& unit_id, std::function<void()> on_closed) = 0;
    virtual void load_interstitial(AdHandle h, const AdRequest& r) = 0;
    virtual void show_interstitial(AdHandle h) = 0;
    virtual void destroy_interstitial(AdHandle h) = 0;
    // The player closes the full-screen advertisement on screen, if any.
    virtual void close_interstitial() = 0;
};

// Records every event by name ("create-banner", "show-interstitial", ...) for replays and tests.
class RecordingAdClient : public AdClient {
  public:
    AdHandle create_banner(const std::string& unit_id) override;
    void load_banner(AdHandle h, const AdRequest& r) override;
    void show_banner(AdHandle h) override;
    void destroy_banner(AdHandle h) override;
    AdHandle create_interstitial(const std::string& unit_id, std::function<void()> on_closed) override;
    void load_interstitial(AdHandle h, const AdRequest& r) override;
    void show_interstitial(AdHandle h) override;
    void destroy_interstitial(AdHandle h) override;
    void close_interstitial() override;

    std::vector<std::string> events;
    struct Interstitial {
        AdHandle handle = 0;
        std::function<void()> on_closed;
        bool alive = false;
    };
    std::vector<Interstitial> interstitials;
    AdHandle shown_interstitial = 0;
    bool banner_alive = false;
    bool banner_shown = false;

  private:
    AdHandle next_ = 1;
};

}  // namespace tatami
