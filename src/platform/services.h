#pragma once
// What the game uses beyond its scene: the progress record, the player's own settings, the sound
// output, links, advertising, the game's fixed settings, save files and how a tap is shown. The
// host owns each of them (or a stand-in of its own) and hands them over once, as this one struct,
// when it builds the engine; a behaviour reads them through services().
//
//     Services s{store, prefs, gate, browser, ads, settings, files, look};
//     Engine e(data, s);
//     ... in a behaviour: services().store.set(key_, 1);
#include "platform/ads/ad_client.h"
#include "platform/audio/audio.h"
#include "platform/browser/browser.h"
#include "platform/settings.h"
#include "platform/store/save_file.h"
#include "platform/store/store.h"

namespace tatami {

// How the window shows what no behaviour draws: the ring where a tap landed, growing and fading
// for ripple_seconds() of game time. The game sets `calm_motion` from the player's "reduce motion"
// setting; nothing of the rules waits on the ripple.
struct TapLook {
    static constexpr const char* kRipplePicture = "art/player/ripple";
    static constexpr double kRippleSeconds = 0.4;
    static constexpr double kRippleSecondsCalm = 0.12;  // with calm motion
    bool calm_motion = false;
    double ripple_seconds() const { return calm_motion ? kRippleSecondsCalm : kRippleSeconds; }
};

struct Services {
    Store& store;  // the progress record
    // The player's own settings (music, sound, language, hints, motion), apart from the record:
    // a new game empties `store`, never this.
    Store& prefs;
    // The sound output behind the player's music and sound settings; the engine plays the music
    // through it too.
    AudioGate& audio;
    Browser& browser;
    AdClient& ads;
    const Settings& settings;
    SaveFilePort& save_files;  // where the player's save files go and come from
    TapLook& tap_look;
};

}  // namespace tatami
