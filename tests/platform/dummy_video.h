#pragma once
// SDL on its dummy video driver with the software renderer: a real window and renderer for the
// window's tests, with no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/canvas.h"

namespace tatami::test {

struct DummyVideo {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit DummyVideo(int w = 450, int h = 800) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            ADD_FAILURE() << "SDL: " << SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            ADD_FAILURE() << "SDL: " << SDL_GetError();
            return;
        }
        SDL_RenderSetLogicalSize(renderer, kCanvasW, kCanvasH);
        SDL_RenderSetIntegerScale(renderer, SDL_FALSE);
    }
    ~DummyVideo() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;
    bool ok() const { return renderer != nullptr; }
};

}  // namespace tatami::test
