#pragma once
// Presses as taps. SDL is told (in the window) to turn a touch into a left click and never a click
// into a touch, so every press arrives once, as SDL_MOUSEBUTTONDOWN, already in logical units.
#include <SDL.h>

#include <optional>

#include "platform/sdl/canvas.h"

namespace tatami {

// The canvas point a press lands on; nothing for other events, other buttons and the bars.
inline std::optional<CanvasPoint> tap_from_event(const SDL_Event& ev) {
    if (ev.type != SDL_MOUSEBUTTONDOWN || ev.button.button != SDL_BUTTON_LEFT) return std::nullopt;
    return tap_from_logical(ev.button.x, ev.button.y);
}

}  // namespace tatami
