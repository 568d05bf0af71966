// The browser's floor: an Emscripten SDL2 page that clears its canvas once (720 x 1280) and asks
// for nothing more, beside which bench/web_compare.mjs measures tatami's page. It notes the moment
// of its first frame on the page (window.floorFrame, performance.now()).
#include <SDL.h>
#include <emscripten.h>

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 720, 1280, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : NULL;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    emscripten_run_script("window.floorFrame = performance.now()");
    return 0;
}
