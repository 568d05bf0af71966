#include "host/loading_sign.h"

#include <cmath>
#include <string>

#include "navigation/move_manager.h"
#include "platform/ads/local_ad_client.h"
#include "platform/scene/engine.h"
#include "title/title_manager.h"

namespace tatami {

// Runs every frame on the overlay's root (which is always shown): the sign follows the title's
// wall.
class LoadingSignWatch : public Behaviour {
  public:
    static void describe(TypeBuilder<LoadingSignWatch>&) {}
    void update(float dt) override {
        if (sign) sign->follow(dt);
    }
    LoadingSign* sign = nullptr;  // cleared when the sign goes
};

namespace {
constexpr float kLanternY = 70, kWordY = -30, kDotsY = -95, kDotStep = 44;
constexpr float kDim = 0.3f;  // a dot out of its turn

float clamp01(float a) {
    return a < 0 ? 0 : a > 1 ? 1 : a;
}

SceneObject* add_image(Engine& e, const std::string& name, SceneObject* parent, const Picture* p, float w,
                       float h, float x, float y) {
    SceneObject* o = e.add_object(name, parent);
    o->has_image = true;
    o->image.picture = p;
    o->image.w = w;
    o->image.h = h;
    o->image.color.a = 0;
    o->pos = {x, y, 0};
    return o;
}
}  // namespace

LoadingSign::LoadingSign(Engine& e) : e_(e) {
    if (!e_.registry().find("LoadingSignWatch")) e_.registry().add<LoadingSignWatch>("LoadingSignWatch");
    SceneObject* root = e_.add_object(kOverlay, nullptr);
    root->survives = true;
    root->on_top = true;
    overlay_ = ObjRef(root);
    SceneObject* sign = e_.add_object(std::string(kOverlay) + "_Sign", root);
    sign->shown = false;
    lantern_ = ObjRef(add_image(e_, std::string(kOverlay) + "_Lantern", sign,
                                e_.pictures().get(kLanternPicture), 96, 128, 0, kLanternY));
    word_.load(e_, kWord);
    text_ = ObjRef(add_image(e_, std::string(kOverlay) + "_Word", sign, nullptr, 400, 56, 0, kWordY));
    for (int k = 0; k < kDots; ++k)
        dots_[k] = ObjRef(add_image(e_, std::string(kOverlay) + "_Dot" + std::to_string(k + 1), sign,
                                    e_.pictures().get(kDotPicture), 24, 24, (k - 1) * kDotStep, kDotsY));
    choice_.bind(e_);
    ad_panel_ = ObjRef(e_.find(LocalAdClient::kPanel));
    watch_ = static_cast<LoadingSignWatch*>(e_.add_behaviour(*root, "LoadingSignWatch"));
    watch_->sign = this;
}

LoadingSign::~LoadingSign() {
    if (overlay_.get()) watch_->sign = nullptr;
}

bool LoadingSign::showing() const {
    SceneObject* t = text_.get();
    return t && t->visible() && t->image.color.a > 0;
}

// A scene loaded since the last frame: the title's wall, if this scene is a title (a look-up by
// name, once a scene).
void LoadingSign::find_wall() {
    loads_seen_ = e_.scene_loads();
    wall_ = ObjRef();
    if (SceneObject* o = e_.find("TitleManager"))
        if (TitleManager* t = o->find_behaviour<TitleManager>()) wall_ = t->Fadewall;
    ending_out_ = ending_in_ = ObjRef();
    if (SceneObject* o = e_.find("MoveManager"))
        if (MoveManager* m = o->find_behaviour<MoveManager>()) {
            ending_out_ = m->Clear_fadeout;
            ending_in_ = m->Clear_fadein;
        }
}

void LoadingSign::follow(float dt) {
    const bool new_scene = e_.scene_loads() != loads_seen_;
    if (new_scene) find_wall();
    SceneObject* sign = lantern_.get() ? lantern_.get()->parent : nullptr;
    if (!sign) return;
    SceneObject* wall = wall_.get();
    SceneObject* panel = ad_panel_.get();
    float a = 0;
    if (wall && wall->visible()) {
        a = clamp01((wall->image.color.a - kFrom) / (kWhole - kFrom));
        if (a > 0) leaving_ = true;
    } else if (leaving_) {
        // The title has gone: the game scene is on screen once its pictures have come (its first
        // frame asks for them, so the platform's word is of the frame after it).
        leaving_ = told_ && (new_scene || waiting_);
        a = leaving_ ? 1 : 0;
    }
    // In the game, a view entered whose pictures are still on their way (the garden behind the
    // shoji, the far shore) would be an empty dark panel: past a few frames' grace, the sign.
    waited_ = told_ && waiting_ && !wall ? waited_ + dt : 0;
    if (!wall_.get() && waited_ >= kGrace) a = 1;
    // The ending's fade-out darkens the view and holds it dark until the clearing picture's own
    // fade lifts from it: the sign follows the one on top as it follows the title's wall.
    SceneObject* out = ending_out_.get();
    SceneObject* in = ending_in_.get();
    SceneObject* cover = in && in->visible() ? in : out && out->visible() ? out : nullptr;
    if (cover) a = std::fmax(a, clamp01((cover->image.color.a - kFrom) / (kWhole - kFrom)));
    // The advertisement is on screen: at once where pictures never wait, else once its picture
    // has come (its first frame asks for it).
    if (panel && panel->visible()) {
        ++panel_frames_;
        panel_whole_ = panel_whole_ || (panel_frames_ > 1 && !waiting_);
    } else {
        panel_frames_ = 0;
        panel_whole_ = false;
    }
    if (panel_frames_ > 0 && (!told_ || panel_whole_)) {
        a = 0;
        if (!wall_.get()) leaving_ = false;  // the game scene lies ready beneath it
    }
    if (a <= 0) {
        sign->set_shown(false);
        time_ = 0;
        return;
    }
    sign->set_shown(true);
    time_ += dt;
    if (SceneObject* t = text_.get())
        if (const Picture* p = word_.get(choice_)) t->set_picture(p);
    set_alpha(a, e_.services().tap_look.calm_motion ? -1 : time_);
}

// The dots light in turn, one after another, each for its turn and fading out over the next;
// `dots_time` < 0 holds them all lit.
void LoadingSign::set_alpha(float a, float dots_time) {
    if (SceneObject* l = lantern_.get()) l->set_alpha(a);
    if (SceneObject* t = text_.get()) t->set_alpha(a);
    constexpr float kRound = kDots * kDotSeconds;
    for (int k = 0; k < kDots; ++k) {
        SceneObject* d = dots_[k].get();
        if (!d) continue;
        float lit = 1;
        if (dots_time >= 0) {
            float phase = std::fmod(dots_time - k * kDotSeconds + kRound, kRound) / kRound;  // 0 .. 1
            lit = kDim + (1 - kDim) * std::fmax(0.0f, std::sin(phase * 6.2831853f));
        }
        d->set_alpha(a * lit);
    }
}

}  // namespace tatami
