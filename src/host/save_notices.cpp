#include "host/save_notices.h"

#include "platform/scene/engine.h"
#include "player/language.h"
#include "player/text_label.h"

namespace tatami {

// Counts the notice's time on screen and takes taps on it.
class SaveNoticeTimer : public Behaviour {
  public:
    static void describe(TypeBuilder<SaveNoticeTimer>& t) { t.op("Dismiss", &SaveNoticeTimer::Dismiss); }
    void Dismiss() {
        if (board) board->hide();
    }
    void update(float dt) override {
        if (!board || board->showing_ == SaveNotice::None) return;
        left -= dt;
        if (left <= 0) board->hide();
    }
    SaveNotices* board = nullptr;  // cleared when the board goes
    float left = 0;
};

namespace {
constexpr float kPlateW = 640, kPlateH = 150;
constexpr float kTextW = 600, kTextH = 110;  // the "notice." strings' box (data/strings/layout.json)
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
    plate->image.w = kPlateW;
    plate->image.h = kPlateH;
    plate->pos = {0, kPlateY, 0};
    plate->shown = false;
    plate->control = std::make_unique<Control>();
    plate->control->rect = Rect{0, 0, kPlateW, kPlateH};
    plate_ = ObjRef(plate);
    SceneObject* text = e_.add_object(std::string(kOverlay) + "_Text", plate);
    text->has_image = true;
    text->image.w = kTextW;
    text->image.h = kTextH;
    text_ = ObjRef(text);
    // Every text is interned now, before the first scene loads, so the window checks it with the
    // scene's pictures.
    for (const char* key : kKeys)
        if (*key)
            for (int l = 0; l < player::kLanguages; ++l)
                player::text_picture(e_, key, static_cast<player::Language>(l));
    timer_ = static_cast<SaveNoticeTimer*>(e_.add_behaviour(*plate, "SaveNoticeTimer"));
    timer_->board = this;
    plate->control->bindings.push_back(
        {timer_, plate_, static_cast<OpFn>(&SaveNoticeTimer::Dismiss), std::string(kOverlay) + ".Dismiss"});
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
    const KeyId lang = e_.prefs().key(player::kLanguageKey);
    text->set_picture(player::text_picture(e_, key, player::language(e_.prefs(), lang)));
    plate->set_shown(true);
    timer_->left = kSeconds;
    showing_ = n;
}

void SaveNotices::hide() {
    if (SceneObject* plate = plate_.get()) plate->set_shown(false);
    showing_ = SaveNotice::None;
}

}  // namespace tatami
