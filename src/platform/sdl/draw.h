#pragma once
// Drawing one frame of the scene: the engine's draw list in order, each picture with its colour and
// its alpha clamped to 0..1, under the clip of the objects above it. Images wholly outside their clip
// or fully transparent are skipped (and so never rasterised): the atlas holds every view, but only
// the one in the view window is drawn.
#include <SDL.h>

#include <vector>

#include "platform/scene/engine.h"
#include "platform/sdl/texture_cache.h"

namespace tatami {

class SceneDrawer {
  public:
    SceneDrawer(SDL_Renderer* renderer, TextureCache& cache) : r_(renderer), cache_(cache) {
        controls_.reserve(256);
    }

    // Clears the output and draws the scene; `outline` adds the outline of every control that can
    // take a tap now, at its centre (the H key). Does not present.
    void draw(Engine& e, bool outline);
    int drawn() const { return drawn_; }  // images drawn by the last draw()
    // Rasterises one picture that the last draw() did not need because an opaque image over the
    // whole canvas hid it, so it is ready when it comes out; false when none is left. For a loop's
    // idle time.
    bool warm(Engine& e);

  private:
    void set_clip(bool clipped, const Rect& clip);
    bool covers_canvas(const DrawItem& d);
    std::size_t first_visible(const std::vector<DrawItem>& list);

    SDL_Renderer* r_;
    TextureCache& cache_;
    std::vector<DrawItem> controls_;
    bool clip_on_ = false;
    SDL_Rect clip_{};
    int drawn_ = 0;
    std::size_t hidden_ = 0;  // images of the last draw list under a cover: warm() goes through them
};

}  // namespace tatami
