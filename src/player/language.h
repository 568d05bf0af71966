#pragma once
// The player's own settings, kept in a second store (Services::prefs), apart from the
// progress record: a new game empties the save, never these. Each is an integer key; an absent key
// is the default (music, sound and hints on; the language the system asks for).
#include <cstdint>
#include <string_view>

#include "platform/store/store.h"

namespace tatami::player {

enum Language : std::int32_t { kEnglish = 0, kJapanese = 1 };
constexpr int kLanguages = 2;
// Folder of each language's text pictures under data/pictures/text, by Language.
constexpr const char* kLanguageCode[kLanguages] = {"en", "ja"};

constexpr const char* kLanguageKey = "SET_LANGUAGE";   // Language
constexpr const char* kMusicKey = "SET_MUSIC";         // 1 on, 0 off
constexpr const char* kSoundKey = "SET_SOUND";         // 1 on, 0 off
constexpr const char* kHintsKey = "SET_HINTS";         // 1 on, 0 off
constexpr const char* kMotionKey = "SET_CALM_MOTION";  // 1 reduce motion, 0 not
constexpr const char* kTextSizeKey = "SET_TEXT_SIZE";  // TextSize

// How large the captions, hints, settings and notices are drawn: each size has its own pictures
// (tools/gen_text.py draws the strings it covers at each), chosen when a scene loads.
enum TextSize : std::int32_t { kText100 = 0, kText130 = 1, kText160 = 2 };
constexpr int kTextSizes = 3;
constexpr int kTextPercent[kTextSizes] = {100, 130, 160};

// The text size to draw in now: the stored choice, 100 % where there is none (or a value the game
// does not know).
inline TextSize text_size(const Store& prefs, KeyId key) {
    std::int32_t v = prefs.get(key, kText100);
    return v == kText130 ? kText130 : v == kText160 ? kText160 : kText100;
}

// Whether reduce motion is on where the player has not chosen: the system's wish (the browser's
// prefers-reduced-motion), set once by the host; off unless it says so.
void set_system_calm_motion(bool on);
bool system_calm_motion();
inline bool calm_motion(const Store& prefs, KeyId key) {
    return prefs.get(key, system_calm_motion() ? 1 : 0) == 1;
}

// The language of a locale name ("ja_JP.UTF-8", "ja", "en-GB"): Japanese for "ja", English else.
Language language_from_locale(std::string_view locale);
// The language the system asks for, used while the player has chosen none. The host sets it once
// at start (from LANG on the desktop, from the page's language in the browser).
void set_system_language(Language l);
Language system_language();

// The language to draw text in now: the stored choice, else the system's. `key` is kLanguageKey
// interned in `prefs`.
inline Language language(const Store& prefs, KeyId key) {
    std::int32_t v = prefs.get(key, system_language());
    return v == kJapanese ? kJapanese : kEnglish;
}

}  // namespace tatami::player
