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
constexpr const char* kMotionKey = "SET_CALM_MOTION";  // 1 reduce motion, 0 (the default) not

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
