#pragma once
// The window: SDL2 drawing (SVG pictures through librsvg), input as taps, SDL_mixer sound.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/scene/registry.h"
#include "platform/settings.h"
#include "platform/store/store.h"

namespace tatami {

struct WindowOptions {
    std::filesystem::path data;
    std::string first_scene;
    std::filesystem::path screenshot;  // set: run one frame, save it there, and quit
    int width = 450, height = 800;
    std::function<void(Registry&)> register_types;  // the game's behaviours
};

// Opens the window and plays until it is closed; returns the process exit status.
int run_window(Store& store, const Settings& settings, const WindowOptions& o);

}  // namespace tatami
