#pragma once
// The local advertising stand-in: no network. A loaded banner is a clearly labelled placeholder
// strip across the top of the canvas; a shown full-screen advertisement is a placeholder panel
// over everything with a close control, whose tap sends the closed notification. Both are scene
// objects it builds in the engine (a top-level overlay kept across scene loads and drawn on top),
// so the window draws and taps them like everything else.
//
// Use: make it before the engine and give it to the engine as its advertising client, then build
// its overlay on the engine; before the engine ends, let it leave (it must outlive the engine):
//     LocalAdClient ads;
//     Engine e(data, Services{store, prefs, gate, browser, ads, settings, files, look});
//     ads.build(e);
//     ...
//     ads.leave();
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
    LocalAdClient() = default;
    ~LocalAdClient() override = default;
    // Builds the overlay on the engine this client was given to (once, before its first scene).
    void build(Engine& e);
    // The engine is about to end: the overlay no longer shows or calls back.
    void leave();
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

    ObjRef overlay_, banner_, panel_;
    AdStandInButton* close_ = nullptr;  // lives as long as panel_'s close object
    ObjRef close_obj_;
    std::vector<Ad> ads_;
    AdHandle shown_interstitial_ = 0;
    AdHandle next_ = 1;
};

}  // namespace tatami
