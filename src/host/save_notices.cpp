#include "host/save_notices.h"

#include <limits>

#include "platform/scene/engine.h"
#include "player/language.h"
#include "player/text_label.h"

namespace tatami {

// Counts the notice's time on screen, sends it away at the next tap anywhere (which goes on to
// whatever lies beneath: the notice takes no tap of its own), and keeps its text in the player's
// language.
class SaveNoticeTimer : public Behaviour {
  public:
    static void describe(TypeBuilder<SaveNoticeTimer>&) {}
    void update(float dt) override {
        if (!board || board->showing_ == SaveNotice::None) return;
        left -= dt;
        if (left <= 0 || engine().last_tap().at != tap_at) return board->hide();
        board->follow_language();
    }
    SaveNotices* board = nullptr;  // cleared when the board goes
    float left = 0;
    double tap_at = -1;  // the last tap when the notice came up
};

namespace {
// The plate and the "notice." strings' box (data/strings/layout.json) at each text size.
constexpr float kPlateW[player::kTextSizes] = {640, 700, 700}, kPlateH[player::kTextSizes] = {150, 180, 270};
constexpr float kTextW[player::kTextSizes] = {600, 660, 660}, kTextH[player::kTextSizes] = {110, 140, 230};
constexpr float kPlateY = -70;  // over the lower part of the view, clear of the arrows and the bar
}  // namespace

SaveNotices::SaveNotices(Engine& e) : e_(e) {
    if (!e_.registry().find("SaveNoticeTimer")) e_.registry().add<SaveNoticeTimer>("SaveNoticeTimer");
    SceneObject* root = e_.add_object(kOverlay, nullptr);
    root->survives = true;
    root->on_top = true;
    overlay_ = ObjRef(root);
    SceneObject* plate = e_.add_object(std::string(kOverlay) + "_Plate", root);
    plate->has_image = true;
    plate->image.picture = e_.pictures().get(kPlatePicture);
    plate->image.w = kPlateW[0];
    plate->image.h = kPlateH[0];
    plate->pos = {0, kPlateY, 0};
    plate->shown = false;
    plate_ = ObjRef(plate);
    SceneObject* text = e_.add_object(std::string(kOverlay) + "_Text", plate);
    text->has_image = true;
    text->image.w = kTextW[0];
    text->image.h = kTextH[0];
    text_ = ObjRef(text);
    // Every text is interned now, before the first scene loads, so the window checks it with the
    // scene's pictures.
    for (std::size_t n = 0; n < kKeys.size(); ++n)
        if (*kKeys[n]) pictures_[n].load(e_, kKeys[n]);
    choice_.bind(e_);
    timer_ = static_cast<SaveNoticeTimer*>(e_.add_behaviour(*plate, "SaveNoticeTimer"));
    timer_->board = this;
}

SaveNotices::~SaveNotices() {
    if (plate_.get()) timer_->board = nullptr;
    hide();
}

void SaveNotices::show(SaveNotice n) {
    SceneObject* plate = plate_.get();
    SceneObject* text = text_.get();
    const char* key = kKeys[static_cast<std::size_t>(n)];
    if (!plate || !text || !*key) return;
    showing_ = n;
    follow_language();
    plate->set_shown(true);
    timer_->left = n == SaveNotice::Lost ? std::numeric_limits<float>::infinity() : kSeconds;
    timer_->tap_at = e_.last_tap().at;
}

void SaveNotices::follow_language() {
    SceneObject* plate = plate_.get();
    SceneObject* text = text_.get();
    if (!plate || !text) return;
    const Picture* p = pictures_[static_cast<std::size_t>(showing_)].get(choice_);
    if (p) text->set_picture(p);
    const int s = choice_.size();
    if (text->image.w != kTextW[s] || text->image.h != kTextH[s]) {
        text->image.w = kTextW[s];
        text->image.h = kTextH[s];
        plate->image.w = kPlateW[s];
        plate->image.h = kPlateH[s];
        ++plate->changes->layout;
    }
}

void SaveNotices::hide() {
    if (SceneObject* plate = plate_.get()) plate->set_shown(false);
    showing_ = SaveNotice::None;
}

}  // namespace tatami
