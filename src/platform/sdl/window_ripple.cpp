/*
 * Turns the game time since the last tap into a fraction of the ripple's length, then draws one
 * cached ring texture whose size and alpha both follow from that fraction.
 */
#include "platform/sdl/window_ripple.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/canvas.h"

namespace tatami {

double TapRipple::progress() const {
    const Engine::TapMark& m = e_.last_tap();
    if (!picture_ || m.at < 0) return -1;
    return (e_.clock() - m.at) / e_.services().tap_look.ripple_seconds();
}

void TapRipple::draw(SDL_Renderer* r, TextureCache& cache) const {
    if (!running()) return;
    const double t = progress();
    SDL_Texture* tex = cache.texture(*picture_, kSize, kSize);
    if (!tex) return;
    const Engine::TapMark& m = e_.last_tap();
    // Halfway, at t = 0.5, the ring is 120 * 0.675 = 81 units across and its alpha is 0.425,
    // passed on as 108.
    float size = kSize * static_cast<float>(0.35 + 0.65 * t);
    SDL_RenderSetClipRect(r, nullptr);  // over the whole canvas, whatever the scene clipped
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    const float a = std::clamp(static_cast<float>(0.85 * (1 - t)), 0.0f, 1.0f);
    SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(a * 255.0f)));
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    LogicalRect l = canvas_to_logical(Rect{m.x, m.y, size, size});
    SDL_FRect dst{l.x, l.y, l.w, l.h};
    SDL_RenderCopyF(r, tex, nullptr, &dst);
}

}  // namespace tatami
