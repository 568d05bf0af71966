/*
 * Logs the create, load, show and destroy calls for ads as event names and keeps just enough state
 * to tell which ad is up. Banners and interstitials draw their handles from one counter; the
 * banner calls ignore the handle and share two flags, while interstitials are looked up by it.
 */
#include "platform/ads/ad_client.h"

namespace tatami {

AdHandle RecordingAdClient::create_banner(const std::string&) {
    events.push_back("create-banner");
    banner_alive = true;
    return next_++;
}
void RecordingAdClient::load_banner(AdHandle, const AdRequest&) {
    events.push_back("load-banner");
}
void RecordingAdClient::show_banner(AdHandle) {
    events.push_back("show-banner");
    banner_shown = banner_alive;
}
void RecordingAdClient::destroy_banner(AdHandle) {
    events.push_back("destroy-banner");
    banner_alive = banner_shown = false;
}
AdHandle RecordingAdClient::create_interstitial(const std::string&, std::function<void()> on_closed) {
    events.push_back("create-interstitial");
    AdHandle h = next_++;
    interstitials.push_back({h, std::move(on_closed), true});
    return h;
}
void RecordingAdClient::load_interstitial(AdHandle, const AdRequest&) {
    events.push_back("load-interstitial");
}
void RecordingAdClient::show_interstitial(AdHandle h) {
    events.push_back("show-interstitial");
    for (auto& i : interstitials)
        if (i.handle == h && i.alive) shown_interstitial = h;
}
void RecordingAdClient::destroy_interstitial(AdHandle h) {
    events.push_back("destroy-interstitial");
    // The entry stays in the list with alive false, so a later show of this handle is logged but
    // changes nothing.
    for (auto& i : interstitials)
        if (i.handle == h) i.alive = false;
    if (shown_interstitial == h) shown_interstitial = 0;
}
void RecordingAdClient::close_interstitial() {
    AdHandle h = shown_interstitial;
    // Cleared before the callback runs, so on_closed already finds no interstitial shown.
    shown_interstitial = 0;
    for (auto& i : interstitials)
        if (i.handle == h && i.on_closed) i.on_closed();
}

}  // namespace tatami
