#pragma once
// The title's first frame kept as pixels beside the data (src/platform/sdl/first_frame.h).
#ifdef TATAMI_HAVE_WINDOW
#include <filesystem>
#include <string>

#include "platform/sdl/first_frame.h"
#include "platform/settings.h"
#include "platform/store/store.h"

namespace tatami {

class Window;

// Puts the title's loading screen on screen from data/first_frame, in the player's language
// (`prefs`' choice, else the system's; no prefs: the system's); false, showing nothing, when there
// is no such file for the data as it is now, or the window's output is not its size.
bool show_first_frame(Window& w, const std::filesystem::path& data, Store* prefs);

// Draws the first frame a play window shows a player of `language` (player::Language) on `w`, at
// its output's size, and reads it into `frame` with the pictures it shows; false with `error`.
bool draw_first_frame(Window& w, const std::filesystem::path& data, const Settings& settings, int language,
                      FirstFrame& frame, std::string& error);

// `tatami first-frame`: draws the first frame of a play window for every language, off screen in
// the window's first size, and writes data/first_frame/<lang>.frame.
int run_first_frame(const std::filesystem::path& data, const Settings& settings);

}  // namespace tatami
#endif
