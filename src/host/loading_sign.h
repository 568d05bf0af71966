#pragma once
// The loading sign: leaving the title for the game takes five seconds behind the title's fade
// wall, and once the wall has darkened the title the screen would be one flat dark colour until the
// full-screen advertisement or the game's first view comes. The sign says what is going on: the
// loading screen's lit lantern, small, its word "Loading" in the player's language and three dots
// lit in turn (all lit, still, with calm motion), in the middle of the screen. It fades in with the
// wall and goes once the advertisement's panel or the game scene is on screen. Where pictures
// arrive later than the frame that wants them (the browser draws them), the platform says so
// each frame (set_waiting): the sign then stays over a panel whose picture is on its way, and over
// the game scene's first frames until its pictures have come, and over a view of the game whose
// pictures are still on their way after a few frames' grace; and over the ending's dark, from
// its fade-out until the clearing picture's fade has lifted. It takes no tap: a tap goes on to the
// controls beneath, as the wall lets it. It only reads the title's wall and the ending's two
// overlays; the rules never see it.
//
// Build it on the engine before the first scene loads (so the window finds its pictures with the
// scene's), after the advertising client's overlay.
#include <array>

#include "platform/scene/object.h"
#include "player/language.h"
#include "player/text_label.h"

namespace tatami {

class Engine;
class LoadingSignWatch;

class LoadingSign {
  public:
    explicit LoadingSign(Engine& e);
    ~LoadingSign();
    LoadingSign(const LoadingSign&) = delete;
    LoadingSign& operator=(const LoadingSign&) = delete;

    // Whether it is on screen now (shown, and not wholly faded out).
    bool showing() const;
    // From the platform, after each frame: whether a picture that frame wanted has not arrived.
    void set_waiting(bool w) {
        told_ = true;
        waiting_ = w;
    }

    static constexpr const char* kOverlay = "LoadingSign";
    static constexpr const char* kLanternPicture = "notice/lantern";
    static constexpr const char* kDotPicture = "notice/dot";
    static constexpr std::array<const char*, 2> kPictures{kLanternPicture, kDotPicture};
    static constexpr const char* kWord = "title.loading";  // the loading screen's own word
    static constexpr int kDots = 3;
    // The sign's alpha follows the wall's: none up to kFrom, whole from kWhole on (the title is
    // then too dark to read).
    static constexpr float kFrom = 0.35f, kWhole = 0.75f;
    static constexpr float kDotSeconds = 0.3f;  // each dot's turn
    // In the game: how long a picture may be on its way before the sign shows over the view.
    static constexpr float kGrace = 0.2f;

  private:
    friend class LoadingSignWatch;
    void follow(float dt);
    void find_wall();
    void set_alpha(float a, float dots_time);
    Engine& e_;
    player::TextChoice choice_;
    player::TextPictures word_;
    ObjRef overlay_, lantern_, text_, dots_[kDots];
    ObjRef wall_;                    // the title's fade wall, in a title scene
    ObjRef ending_out_, ending_in_;  // the ending's fade-out and the clearing picture's fade-in
    ObjRef ad_panel_;                // the advertisement stand-in's panel, when it is drawn in this engine
    std::uint64_t loads_seen_ = 0;
    float time_ = 0;            // since the sign began to show
    bool leaving_ = false;      // the wall darkened: on until the next scene is on screen whole
    bool told_ = false;         // the platform says whether pictures are on their way
    bool waiting_ = false;      // a picture the last frame wanted has not arrived
    int panel_frames_ = 0;      // frames the advertisement's panel has been up
    float waited_ = 0;          // seconds in a row a picture has been on its way
    bool panel_whole_ = false;  // and has been drawn with its picture
    LoadingSignWatch* watch_ = nullptr;
};

}  // namespace tatami
