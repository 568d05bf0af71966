#pragma once
// The local advertising stand-in: no network. A loaded banner is a clearly labelled placeholder
// strip across the top of the canvas; a shown full-screen advertisement is a placeholder panel
// over everything with a close control, whose tap sends the closed notification. Both are scene
// objects it builds in the engine (a top-level overlay kept across scene loads and drawn on top),
// so the window draws and taps them like everything else.
//
// Use: build it after the engine and keep it for as long as the engine plays; it makes itself the
// engine's advertising client and hands back the previous one when it goes:
//     Engine e(data, Services{store, &audio, &browser, nullptr, &settings});
//     LocalAdClient ads(e);
#include <array>
#include <string>
#include <vector>

#include "platform/ads/ad_client.h"
#include "platform/scene/object.h"

namespace tatami {

class Engine;
class AdStandInButton;

class LocalAdClient : public AdClient {
  public:
    explicit LocalAdClient(Engine& e);
    ~LocalAdClient() override;
    LocalAdClient(const LocalAdClient&) = delete;
    LocalAdClient& operator=(const LocalAdClient&) = delete;

    AdHandle create_banner(const std::string& unit_id) override;
    void load_banner(AdHandle h, const AdRequest& r) override;
    void show_banner(AdHandle h) override;
    void destroy_banner(AdHandle h) override;
    AdHandle create_interstitial(const std::string& unit_id, std::function<void()> on_closed) override;
    void load_interstitial(AdHandle h, const AdRequest& r) override;
    void show_interstitial(AdHandle h) override;
    void destroy_interstitial(AdHandle h) override;
    void close_interstitial() override;

    // The overlay's objects (names no scene may use).
    static constexpr const char* kOverlay = "AdStandIn";
    static constexpr const char* kBanner = "AdStandIn_Banner";
    static constexpr const char* kPanel = "AdStandIn_Panel";
    static constexpr const char* kClose = "AdStandIn_Close";
    static constexpr float kBannerHeight = 100;  // canvas units, across the full width at the top
    // The pictures it draws (ids under data/pictures), which no scene names: lint counts them used.
    static constexpr const char* kBannerPicture = "ads/banner";
    static constexpr const char* kPanelPicture = "ads/interstitial";
    static constexpr const char* kClosePicture = "ads/close";
    static constexpr std::array<const char*, 3> kPictures{kBannerPicture, kPanelPicture, kClosePicture};

  private:
    struct Ad {
        AdHandle handle = 0;
        bool interstitial = false;
        bool loaded = false;
        bool shown = false;  // banners: on the strip once loaded
        std::function<void()> on_closed;
    };
    Ad* find(AdHandle h, bool interstitial);
    void remove(AdHandle h);
    void refresh();  // the strip and the panel follow the advertisements

    Engine& e_;
    AdClient* previous_ = nullptr;
    ObjRef overlay_, banner_, panel_;
    AdStandInButton* close_ = nullptr;  // lives as long as panel_'s close object
    ObjRef close_obj_;
    std::vector<Ad> ads_;
    AdHandle shown_interstitial_ = 0;
    AdHandle next_ = 1;
};

}  // namespace tatami
