// Screenshots in the browser: none of the game's own (there is no file to write them to; the
// browser takes its own). The desktop's, platform/sdl/screenshot.cpp, writes PNGs through cairo.
#include "platform/sdl/screenshot.h"

namespace tatami {

bool save_screenshot(SDL_Renderer*, const std::filesystem::path&, std::string& error) {
    error = "the browser version takes no screenshots of its own";
    return false;
}

std::filesystem::path screenshot_path() {
    return "tatami.png";
}

}  // namespace tatami
