#include "platform/sdl/draw.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/canvas.h"

namespace tatami {
namespace {

// Canvas rectangles by their edges, for culling.
struct Edges {
    float l, r, d, u;
};
Edges edges(float x, float y, float w, float h) {
    return {x - w / 2, x + w / 2, y - h / 2, y + h / 2};
}
bool overlaps(const Edges& a, const Edges& b) {
    return a.l < b.r && b.l < a.r && a.d < b.u && b.d < a.u;
}

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

constexpr SDL_Color kBars{0, 0, 0, 255};
constexpr SDL_Color kCanvas{20, 17, 15, 255};
constexpr SDL_Color kOutline{255, 0, 200, 255};
const Edges kWholeCanvas{-kCanvasW / 2.0f, kCanvasW / 2.0f, -kCanvasH / 2.0f, kCanvasH / 2.0f};

}  // namespace

void SceneDrawer::set_clip(bool clipped, const Rect& clip) {
    if (!clipped) {
        if (clip_on_) SDL_RenderSetClipRect(r_, nullptr);
        clip_on_ = false;
        return;
    }
    // SDL takes the clip in logical units (it scales them with the letterbox) as whole units:
    // round outwards so an edge on a fraction keeps its last row.
    LogicalRect l = canvas_to_logical(clip);
    int x0 = static_cast<int>(std::floor(l.x)), y0 = static_cast<int>(std::floor(l.y));
    int x1 = static_cast<int>(std::ceil(l.x + l.w)), y1 = static_cast<int>(std::ceil(l.y + l.h));
    SDL_Rect want{x0, y0, x1 - x0, y1 - y0};
    if (clip_on_ && SDL_RectEquals(&want, &clip_)) return;
    clip_ = want;
    clip_on_ = true;
    SDL_RenderSetClipRect(r_, &clip_);
}

// An image that covers the whole canvas, unclipped, at full alpha and full colour hides all that
// lies beneath it once its picture has no transparent pixel (the title's loading screen over the
// title): drawing starts from the front-most such image, so what it hides is not rasterised for the
// first frame (warm() prepares it later, while nothing else happens), nor asked for while the
// cover's own picture is on its way.
bool SceneDrawer::covers_canvas(const DrawItem& d) {
    const Image& im = d.obj->image;
    if (channel(im.color.a) != 255 || d.clipped) return false;
    Edges box = edges(d.x, d.y, im.w, im.h);
    if (box.l > kWholeCanvas.l || box.r < kWholeCanvas.r || box.d > kWholeCanvas.d || box.u < kWholeCanvas.u)
        return false;
    bool opaque = false;
    if (cache_.texture(*im.picture, im.w, im.h, &opaque)) return opaque;
    // Not here yet (the browser draws it; the desktop never waits): while pictures are on their
    // way it hides what lies beneath, so the first frame asks for the cover alone; once it has
    // come, a cover that lets anything through has the rest asked for by the next draw.
    return cache_.asked() > 0;
}

std::size_t SceneDrawer::first_visible(const std::vector<DrawItem>& list) {
    for (std::size_t i = list.size(); i-- > 0;)
        if (covers_canvas(list[i])) return i;
    return 0;
}

bool SceneDrawer::warm(Engine& e) {
    const std::vector<DrawItem>& list = e.draw_list();
    const int before = cache_.rasterisations();
    for (std::size_t i = 0; i < hidden_ && i < list.size(); ++i) {
        const DrawItem& d = list[i];
        const Image& im = d.obj->image;
        if (im.w <= 0 || im.h <= 0) continue;
        Edges box = edges(d.x, d.y, im.w, im.h);
        if (!overlaps(box, kWholeCanvas)) continue;
        if (d.clipped && !overlaps(box, edges(d.clip.x, d.clip.y, d.clip.w, d.clip.h))) continue;
        cache_.texture(*im.picture, im.w, im.h);
        if (cache_.rasterisations() != before) return true;
    }
    hidden_ = 0;
    return false;
}

void SceneDrawer::draw(Engine& e, bool outline) {
    SDL_RenderSetClipRect(r_, nullptr);
    clip_on_ = false;
    drawn_ = 0;
    cache_.next_frame();
    const std::vector<DrawItem>& list = e.draw_list();
    const std::size_t first = first_visible(list);
    const bool covered = first < list.size() && covers_canvas(list[first]);
    hidden_ = first;

    // The bars around the canvas, then the canvas's own colour: both only where something shows
    // through (a cover over the whole canvas leaves nothing of it; a window of the canvas's own
    // shape has no bars). Each is a pass over every pixel for the software renderer.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    Letterbox box = letterbox(ow, oh);
    if (!covered || box.x != 0 || box.y != 0 || box.w != ow || box.h != oh) {
        SDL_SetRenderDrawColor(r_, kBars.r, kBars.g, kBars.b, kBars.a);
        SDL_RenderClear(r_);
    }
    if (!covered) {
        SDL_SetRenderDrawColor(r_, kCanvas.r, kCanvas.g, kCanvas.b, kCanvas.a);
        SDL_Rect canvas{0, 0, kCanvasW, kCanvasH};
        SDL_RenderFillRect(r_, &canvas);
    }

    for (std::size_t i = first; i < list.size(); ++i) {
        const DrawItem& d = list[i];
        const Image& im = d.obj->image;
        float alpha = std::clamp(im.color.a, 0.0f, 1.0f);
        if (alpha <= 0 || im.w <= 0 || im.h <= 0) continue;
        Edges box = edges(d.x, d.y, im.w, im.h);
        if (!overlaps(box, kWholeCanvas)) continue;
        if (d.clipped && !overlaps(box, edges(d.clip.x, d.clip.y, d.clip.w, d.clip.h))) continue;
        bool opaque = false;
        SDL_Texture* tex = cache_.texture(*im.picture, im.w, im.h, &opaque);
        if (!tex) continue;
        set_clip(d.clipped, d.clip);
        SDL_SetTextureColorMod(tex, channel(im.color.r), channel(im.color.g), channel(im.color.b));
        Uint8 a = channel(alpha);
        SDL_SetTextureAlphaMod(tex, a);
        // An opaque picture at full alpha is a plain copy: far cheaper where the CPU blends.
        SDL_SetTextureBlendMode(tex, a == 255 && opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Texel for pixel: the texture was rasterised for this image's size in pixels, so it is
        // drawn at its own pixel size from a whole output pixel (sharp, and a plain blit where the
        // CPU draws).
        LogicalRect l = canvas_to_logical(Rect{d.x, d.y, im.w, im.h});
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float s = cache_.scale();
        SDL_FRect dst{std::round(l.x * s) / s, std::round(l.y * s) / s, l.w, l.h};
        if (tw == std::lround(l.w * s) && th == std::lround(l.h * s)) {
            dst.w = static_cast<float>(tw) / s;
            dst.h = static_cast<float>(th) / s;
        }
        SDL_RenderCopyF(r_, tex, nullptr, &dst);
        ++drawn_;
    }

    if (outline) {
        e.controls_on_screen(controls_);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, kOutline.r, kOutline.g, kOutline.b, kOutline.a);
        for (const DrawItem& c : controls_) {
            const Rect& cr = c.obj->control->rect;
            // Only what a tap at its centre would reach now: not the bar under a full-screen panel.
            if (e.hit_test(c.x + cr.x, c.y + cr.y) != c.obj) continue;
            // The scene data's controls only: not those the code builds (the advertisement).
            if (c.obj->origin_file.empty()) continue;
            set_clip(c.clipped, c.clip);
            LogicalRect l = canvas_to_logical(Rect{c.x + cr.x, c.y + cr.y, cr.w, cr.h});
            SDL_FRect box{l.x, l.y, l.w, l.h};
            SDL_RenderDrawRectF(r_, &box);
            SDL_FRect inner{l.x + 1, l.y + 1, l.w - 2, l.h - 2};
            SDL_RenderDrawRectF(r_, &inner);
        }
    }
    set_clip(false, Rect{});
}

}  // namespace tatami
