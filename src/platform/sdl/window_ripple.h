#pragma once
// The ring the window draws where the last tap landed (TapLook), over the scene: it grows and fades
// for the tap look's length of game time, so every tap shows that it arrived, whatever the rules do
// with it. One texture at the ring's largest size, drawn smaller while it grows.
#include <SDL.h>

#include "platform/scene/engine.h"
#include "platform/sdl/texture_cache.h"

namespace tatami {

class TapRipple {
  public:
    // The ring's picture is interned in the engine's table here, before the window prepares the
    // scene's pictures.
    explicit TapRipple(Engine& e) : e_(e), picture_(e.pictures().get(TapLook::kRipplePicture)) {}

    // The last tap's ring is growing at the engine's clock (those frames are drawn).
    bool running() const {
        double t = progress();
        return t >= 0 && t < 1;
    }
    void draw(SDL_Renderer* r, TextureCache& cache) const;

    static constexpr float kSize = 120;  // canvas units across, at its largest

  private:
    // 0 at the tap, 1 at the ripple's end; negative before any tap.
    double progress() const;

    const Engine& e_;
    const Picture* picture_;
};

}  // namespace tatami
