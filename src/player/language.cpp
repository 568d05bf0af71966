/*
 * Keeps the system's language and motion wishes for the whole program; until the host sets them
 * they are English and off.
 */
#include "player/language.h"

namespace tatami::player {
namespace {
Language g_system = kEnglish;
bool g_calm = false;
}  // namespace

void set_system_calm_motion(bool on) {
    g_calm = on;
}
bool system_calm_motion() {
    return g_calm;
}

Language language_from_locale(std::string_view locale) {
    // "ja", "JA" and "ja_JP" match but "jav" does not; the size test guards locale[2].
    if (locale.size() >= 2 && (locale[0] == 'j' || locale[0] == 'J') &&
        (locale[1] == 'a' || locale[1] == 'A') &&
        (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.'))
        return kJapanese;
    return kEnglish;
}

void set_system_language(Language l) {
    g_system = l;
}
Language system_language() {
    return g_system;
}

}  // namespace tatami::player
