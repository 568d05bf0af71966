// The picture cache of platform/sdl/picture_cache.h in the browser, where librsvg does not build:
// the browser draws each SVG itself. The first time a picture is drawn at a pixel size it is asked
// for (platform/web/library_tatami.js fetches pictures/<id>.svg beside the page, draws it at that
// size into a canvas and hands back its pixels); nothing is drawn for it until they have arrived,
// a frame or a few later, and then they become a texture once, as on the desktop. The texture
// budget, the scale and the ordinary frame (no request, no allocation) are the desktop's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/picture_cache.h"
#include "platform/web/web_pictures.h"

// The header's per-picture handle is the rasteriser's own: here, what was asked of the browser.
struct _RsvgHandle {
    int w = 0, h = 0;      // the pixel size asked for
    bool waiting = false;  // asked, not arrived yet
};

extern "C" {
// platform/web/library_tatami.js
void tatami_picture_request(int id, const char* name, int w, int h);
// The next picture that arrived: its pixels (RGBA, straight alpha, malloc'd; the caller frees
// them), or null when none is waiting. A picture that could not be drawn comes back with its size
// 0 x 0 and `error` (malloc'd) saying why.
unsigned char* tatami_picture_take(int* id, int* w, int* h, char** error);
}

namespace tatami {
namespace {

constexpr int kMaxTextureSide = 4096;
WebPictureStats g_stats;

SDL_Texture* make_texture(SDL_Renderer* r, const Picture& p, const unsigned char* px, int w, int h,
                          bool& opaque) {
    opaque = true;
    for (std::size_t k = 3, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; k < n; k += 4)
        if (px[k] != 255) {
            opaque = false;
            break;
        }
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) {
        std::fprintf(stderr, "tatami: pictures/%s.svg: no texture: %s\n", p.name.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, px, w * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

}  // namespace

const WebPictureStats& web_picture_stats() {
    return g_stats;
}

std::string check_svg(const std::filesystem::path&) {
    return {};  // the browser reads the pictures; a broken one is reported when it is drawn
}

PictureCache::~PictureCache() {
    drop_textures();
    for (Entry& e : entries_) delete e.handle;
}

bool PictureCache::check(const PictureTable& pictures, std::vector<std::string>&) {
    if (entries_.size() < pictures.all().size()) entries_.resize(pictures.all().size());
    for (const Picture& p : pictures.all()) {
        Entry& e = entries_[static_cast<std::size_t>(p.id)];
        if (e.checked) continue;
        e.checked = true;
        e.handle = new RsvgHandle;
    }
    table_ = &pictures;
    return true;
}

void PictureCache::set_scale(float pixels_per_unit) {
    if (pixels_per_unit == scale_) return;
    scale_ = pixels_per_unit;
    drop_textures();
}

void PictureCache::drop_textures() {
    for (Entry& e : entries_) {
        if (e.tex) SDL_DestroyTexture(e.tex);
        e.tex = nullptr;
        e.bytes = 0;
    }
    texture_bytes_ = 0;
}

// What arrived since the last frame becomes textures; a picture that arrived at a size no longer
// wanted (the scale changed meanwhile) is dropped and waits for the size it was asked for last.
void PictureCache::next_frame() {
    ++frame_;
    int id = 0, w = 0, h = 0;
    char* error = nullptr;
    bool arrived = false;
    while (unsigned char* px = tatami_picture_take(&id, &w, &h, &error)) {
        arrived = true;
        auto i = static_cast<std::size_t>(id);
        Entry* e = i < entries_.size() && entries_[i].handle ? &entries_[i] : nullptr;
        if (e && error) {
            const Picture& p = table_->all()[i];
            std::fprintf(stderr, "tatami: pictures/%s.svg: cannot be drawn: %s\n", p.name.c_str(), error);
            e->broken = true;
            e->handle->waiting = false;
        } else if (e && e->handle->waiting && w == e->handle->w && h == e->handle->h) {
            e->handle->waiting = false;
            make_room(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            e->tex = make_texture(renderer_, table_->all()[i], px, w, h, e->opaque);
            if (!e->tex) {
                e->broken = true;
            } else {
                e->bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
                e->used = frame_;
                texture_bytes_ += e->bytes;
                ++rasterisations_;
            }
        }
        std::free(px);
        std::free(error);
        error = nullptr;
    }
    if (arrived || g_stats.pending > 0) {
        int pending = 0;
        for (const Entry& e : entries_) pending += e.handle && e.handle->waiting ? 1 : 0;
        g_stats.pending = pending;
    }
    g_stats.textures = rasterisations_;
}

SDL_Texture* PictureCache::texture(const Picture& p, float w, float h) {
    std::size_t id = static_cast<std::size_t>(p.id);
    if (id >= entries_.size()) return nullptr;
    Entry& e = entries_[id];
    if (e.tex) {
        e.used = frame_;
        return e.tex;
    }
    if (e.broken || !e.handle) return nullptr;
    int pw = std::clamp(static_cast<int>(std::lround(w * scale_)), 1, kMaxTextureSide);
    int ph = std::clamp(static_cast<int>(std::lround(h * scale_)), 1, kMaxTextureSide);
    RsvgHandle& r = *e.handle;
    if (r.waiting && r.w == pw && r.h == ph) return nullptr;
    if (!r.waiting) ++g_stats.pending;
    r.w = pw;
    r.h = ph;
    r.waiting = true;
    tatami_picture_request(p.id, p.name.c_str(), pw, ph);
    return nullptr;
}

void PictureCache::make_room(std::size_t bytes) {
    while (texture_bytes_ + bytes > budget_) {
        Entry* oldest = nullptr;
        for (Entry& e : entries_)
            if (e.tex && e.used < frame_ && (!oldest || e.used < oldest->used)) oldest = &e;
        if (!oldest) return;
        SDL_DestroyTexture(oldest->tex);
        oldest->tex = nullptr;
        texture_bytes_ -= oldest->bytes;
        oldest->bytes = 0;
    }
}

}  // namespace tatami
