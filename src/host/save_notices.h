#pragma once
// The save's notices in the game: what the save has to tell the player (it cannot be saved just
// now, it saves again, it was damaged and restored, it is open in another window, ...) shown as a
// short notice over the view, in the game's style, that goes away by itself after a few seconds of
// play or at the next tap, which it never takes: the tap goes on to the control beneath. Its text
// follows a change of language or text size at once (the plate grows with the text). The texts are strings of
// data/strings/<lang>.json under "notice.save.", drawn by tools/gen_text.py; the plate behind them is
// data/pictures/notice/plate.svg. The terminal keeps its own, longer message on stderr.
//
// Build it on the engine before the first scene loads (so the window finds its pictures with the
// scene's), and show a notice from the game thread.
#include <array>

#include "platform/scene/object.h"
#include "platform/store/save_notice.h"
#include "platform/store/store.h"
#include "player/language.h"
#include "player/text_label.h"

namespace tatami {

class Engine;
class SaveNoticeTimer;

class SaveNotices {
  public:
    explicit SaveNotices(Engine& e);
    ~SaveNotices();
    SaveNotices(const SaveNotices&) = delete;
    SaveNotices& operator=(const SaveNotices&) = delete;

    // Replaces the one on screen, if any. Lost stays until it is tapped away (the player is about
    // to quit: it must not go by unseen); the others go after kSeconds of play.
    void show(SaveNotice n);
    void hide();
    SaveNotice showing() const { return showing_; }

    static constexpr const char* kOverlay = "SaveNotice";
    static constexpr const char* kPlatePicture = "notice/plate";
    static constexpr float kSeconds = 6;  // of game time on screen, unless tapped away first
    // The string key of each notice (by SaveNotice), "" for none.
    static constexpr std::array<const char*, kSaveNotices> kKeys{
        "",
        "notice.save.cannot",
        "notice.save.again",
        "notice.save.restored",
        "notice.save.fresh",
        "notice.save.unsaved",
        "notice.save.in_use",
        "notice.save.newer",
        "notice.save.lost",
        "notice.save.browser",
        "notice.save.home",
    };

  private:
    friend class SaveNoticeTimer;
    void follow_language();
    Engine& e_;
    player::TextChoice choice_;
    player::TextPictures pictures_[kSaveNotices];
    ObjRef overlay_, plate_, text_;
    SaveNoticeTimer* timer_ = nullptr;
    SaveNotice showing_ = SaveNotice::None;
};

}  // namespace tatami
