#pragma once
// The window: SDL2 drawing (SVG pictures through librsvg), input as taps, SDL_mixer sound.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/registry.h"
#include "platform/settings.h"
#include "platform/store/store.h"

namespace tatami {

struct WindowOptions {
    std::filesystem::path data;
    std::string first_scene;
    // Set: run one frame, save the canvas there as a PNG and quit. Drawn off screen (SDL's offscreen
    // or dummy video driver unless SDL_VIDEODRIVER names another) at 720 x 1280 pixels.
    std::filesystem::path screenshot;
    // Replay lines run after the first scene has run a frame, before the screenshot's frame
    // ("set MoveManager.wallNo \"DESK\"" to shoot one view).
    std::string setup;
    // Set: play these replay scripts in the window instead (recording sound, browser and ads; the
    // store given), printing "N passed, M failed"; their `screenshot` lines save what is drawn.
    std::vector<std::string> replays;
    bool replay_store_shared = false;     // false: each script gets a fresh in-memory store, as headless
    bool quit_after_first_frame = false;  // play: print "first frame" once it is presented, and quit
    int width = 450, height = 800;
    std::function<void(Registry&)> register_types;  // the game's behaviours
};

// Opens the window and plays until it is closed; returns the process exit status.
int run_window(Store& store, const Settings& settings, const WindowOptions& o);

}  // namespace tatami
