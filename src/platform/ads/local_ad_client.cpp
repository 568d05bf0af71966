#include "platform/ads/local_ad_client.h"

#include <algorithm>

#include "platform/scene/engine.h"

namespace tatami {

// The tiny behaviour behind the full-screen placeholder's close control.
class AdStandInButton : public Behaviour {
  public:
    static void describe(TypeBuilder<AdStandInButton>& t) { t.op("Close", &AdStandInButton::Close); }
    void Close() {
        if (client) client->close_interstitial();
    }
    LocalAdClient* client = nullptr;  // cleared when the client goes
};

namespace {

constexpr float kCanvasW = 720, kCanvasH = 1280;
constexpr float kCloseSize = 110;

SceneObject* picture_object(Engine& e, const char* name, SceneObject* parent, const char* picture, float w,
                            float h) {
    SceneObject* o = e.add_object(name, parent);
    o->has_image = true;
    o->image.picture = e.pictures().get(picture);  // missing art draws nothing; taps still work
    o->image.w = w;
    o->image.h = h;
    // A control with no bindings: taps on the advertisement stop there and never reach the game.
    o->control = std::make_unique<Control>();
    o->control->rect = Rect{0, 0, w, h};
    return o;
}

}  // namespace

void LocalAdClient::build(Engine& e) {
    Engine& e_ = e;
    if (!e_.registry().find("AdStandInButton")) e_.registry().add<AdStandInButton>("AdStandInButton");
    SceneObject* root = e_.add_object(kOverlay, nullptr);
    root->survives = true;
    root->on_top = true;
    overlay_ = ObjRef(root);
    SceneObject* strip = picture_object(e_, kBanner, root, kBannerPicture, kCanvasW, kBannerHeight);
    strip->pos = {0, kCanvasH / 2 - kBannerHeight / 2, 0};
    strip->shown = false;
    banner_ = ObjRef(strip);
    SceneObject* panel = picture_object(e_, kPanel, root, kPanelPicture, kCanvasW, kCanvasH);
    panel->shown = false;
    panel_ = ObjRef(panel);
    SceneObject* close = picture_object(e_, kClose, panel, kClosePicture, kCloseSize, kCloseSize);
    close->pos = {kCanvasW / 2 - kCloseSize / 2 - 20, kCanvasH / 2 - kCloseSize / 2 - 20, 0};
    close_obj_ = ObjRef(close);
    close_ = static_cast<AdStandInButton*>(e_.add_behaviour(*close, "AdStandInButton"));
    close_->client = this;
    close->control->bindings.push_back(
        {close_, close_obj_, static_cast<OpFn>(&AdStandInButton::Close), std::string(kClose) + ".Close"});
}

void LocalAdClient::leave() {
    // The overlay stays in the engine (it ends with it) but no longer shows or calls back.
    if (close_obj_.get()) close_->client = nullptr;
    if (SceneObject* o = overlay_.get()) o->set_shown(false);
    overlay_ = banner_ = panel_ = close_obj_ = ObjRef();
}

LocalAdClient::Ad* LocalAdClient::find(AdHandle h, bool interstitial) {
    for (Ad& a : ads_)
        if (a.handle == h && a.interstitial == interstitial) return &a;
    return nullptr;
}

void LocalAdClient::remove(AdHandle h) {
    ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [h](const Ad& a) { return a.handle == h; }),
               ads_.end());
    if (shown_interstitial_ == h) shown_interstitial_ = 0;
}

void LocalAdClient::refresh() {
    bool strip = false;
    for (const Ad& a : ads_)
        if (!a.interstitial && a.loaded && a.shown) strip = true;
    if (SceneObject* o = banner_.get()) o->set_shown(strip);
    if (SceneObject* o = panel_.get()) o->set_shown(shown_interstitial_ != 0);
}

AdHandle LocalAdClient::create_banner(const std::string&) {
    ads_.push_back({next_, false, false, false, {}});
    return next_++;
}

// A loaded banner goes on the strip at once, as a real client's does.
void LocalAdClient::load_banner(AdHandle h, const AdRequest&) {
    if (Ad* a = find(h, false)) a->loaded = a->shown = true;
    refresh();
}

void LocalAdClient::show_banner(AdHandle h) {
    if (Ad* a = find(h, false)) a->shown = true;
    refresh();
}

void LocalAdClient::destroy_banner(AdHandle h) {
    if (find(h, false)) remove(h);
    refresh();
}

AdHandle LocalAdClient::create_interstitial(const std::string&, std::function<void()> on_closed) {
    ads_.push_back({next_, true, false, false, std::move(on_closed)});
    return next_++;
}

void LocalAdClient::load_interstitial(AdHandle h, const AdRequest&) {
    if (Ad* a = find(h, true)) a->loaded = true;
}

// One that has not loaded (or was already closed) shows nothing.
void LocalAdClient::show_interstitial(AdHandle h) {
    if (Ad* a = find(h, true); a && a->loaded) shown_interstitial_ = h;
    refresh();
}

void LocalAdClient::destroy_interstitial(AdHandle h) {
    if (find(h, true)) remove(h);
    refresh();
}

// A closed full-screen advertisement is spent: the client forgets it, then tells its owner.
void LocalAdClient::close_interstitial() {
    Ad* a = find(shown_interstitial_, true);
    if (!a) return;
    std::function<void()> closed = std::move(a->on_closed);
    remove(shown_interstitial_);
    refresh();
    if (closed) closed();
}

}  // namespace tatami
