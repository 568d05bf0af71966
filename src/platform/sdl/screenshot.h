#pragma once
// Screenshots: the canvas area of the renderer's output, at output resolution, as a PNG.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace tatami {

// Reads what was last drawn (before present) and writes it; false with `error` on failure.
bool save_screenshot(SDL_Renderer* r, const std::filesystem::path& file, std::string& error);

// Where Ctrl+S puts a screenshot: $XDG_PICTURES_DIR when it names a folder, else the per-user data
// folder ($XDG_DATA_HOME/tatami); the name carries the local date and time.
std::filesystem::path screenshot_path();

}  // namespace tatami
