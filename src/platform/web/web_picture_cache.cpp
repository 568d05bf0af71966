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
#include <utility>
#include <vector>

#include "platform/sdl/picture_cache.h"
#include "platform/web/web_pictures.h"

// The header's per-picture handle is the rasteriser's own: here, the pixel sizes asked of the
// browser that have not arrived yet.
struct _RsvgHandle {
    std::vector<std::pair<int, int>> asked;
    const unsigned char* arrived = nullptr;  // the pixels being made a texture (rasterise)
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

bool all_opaque(const unsigned char* px, int w, int h) {
    for (std::size_t k = 3, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; k < n; k += 4)
        if (px[k] != 255) return false;
    return true;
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
    table_ = &pictures;
    if (entries_.size() < pictures.all().size()) entries_.resize(pictures.all().size());
    for (const Picture& p : pictures.all()) {
        Entry& e = entries_[static_cast<std::size_t>(p.id)];
        if (e.checked) continue;
        e.checked = true;
        e.handle = new RsvgHandle;
    }
    checked_ = pictures.all().size();
    return true;
}

void PictureCache::set_scale(float pixels_per_unit) {
    if (pixels_per_unit == scale_) return;
    scale_ = pixels_per_unit;
    drop_textures();
}

void PictureCache::drop_textures() {
    for (Entry& e : entries_) {
        for (Texture& t : e.sizes)
            if (t.tex) SDL_DestroyTexture(t.tex);
        e.sizes.clear();  // a size still on its way is dropped when it arrives
    }
    texture_bytes_ = 0;
}

// What arrived since the last frame becomes textures; a size no longer wanted (the scale changed
// meanwhile) is dropped.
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
            std::fprintf(stderr, "tatami: pictures/%s.svg: cannot be drawn: %s\n",
                         table_->all()[i].name.c_str(), error);
            e->broken = true;
            e->handle->asked.clear();
        } else if (e) {
            auto& asked = e->handle->asked;
            for (auto it = asked.begin(); it != asked.end(); ++it)
                if (it->first == w && it->second == h) {
                    asked.erase(it);
                    break;
                }
            e->handle->arrived = px;
            for (Texture& t : e->sizes)
                if (t.w == w && t.h == h && !t.tex) rasterise(table_->all()[i], *e, t);
            e->handle->arrived = nullptr;
        }
        std::free(px);
        std::free(error);
        error = nullptr;
    }
    if (arrived || g_stats.pending > 0) {
        int pending = 0;
        for (const Entry& e : entries_) pending += e.handle ? static_cast<int>(e.handle->asked.size()) : 0;
        g_stats.pending = pending;
    }
    g_stats.textures = rasterisations_;
}

bool PictureCache::prepare_late(bool& redraw) {
    if (!table_ || checked_ >= table_->all().size()) return false;
    if (entries_.size() < table_->all().size()) entries_.resize(table_->all().size());
    std::size_t id = 0;
    if (!missed_.empty()) {
        id = missed_.back();
        missed_.pop_back();
        redraw = missed_.empty();
    } else {
        while (checked_ < table_->all().size() && entries_[checked_].checked) ++checked_;
        if (checked_ == table_->all().size()) {
            redraw = std::exchange(missed_more_, false);
            return redraw;
        }
        id = checked_++;
    }
    Entry& e = entries_[id];
    if (e.checked) return true;
    e.checked = true;
    e.handle = new RsvgHandle;  // asked for the browser's drawing when it is next drawn
    return true;
}

bool PictureCache::waiting() const {
    return g_stats.pending > 0;
}

SDL_Texture* PictureCache::texture(const Picture& p, float w, float h, bool* opaque) {
    std::size_t id = static_cast<std::size_t>(p.id);
    if (id >= entries_.size() || !entries_[id].checked) {
        // Picked after the last check: drawn as nothing now, prepared in idle time, then drawn.
        // (The list keeps its room: a draw allocates nothing. Past it, the frame is drawn again
        // once every late picture is ready.)
        if (table_ && id < table_->all().size() &&
            std::find(missed_.begin(), missed_.end(), id) == missed_.end()) {
            if (missed_.size() < missed_.capacity())
                missed_.push_back(id);
            else
                missed_more_ = true;
        }
        return nullptr;
    }
    Entry& e = entries_[id];
    if (e.broken || !e.handle) return nullptr;
    int pw = std::clamp(static_cast<int>(std::lround(w * scale_)), 1, kMaxTextureSide);
    int ph = std::clamp(static_cast<int>(std::lround(h * scale_)), 1, kMaxTextureSide);
    Texture* t = nullptr;
    for (Texture& s : e.sizes)
        if (s.w == pw && s.h == ph) t = &s;
    if (!t) {
        t = &e.sizes.emplace_back();
        t->w = pw;
        t->h = ph;
    }
    if (!t->tex) {
        auto& asked = e.handle->asked;
        if (std::find(asked.begin(), asked.end(), std::pair{pw, ph}) == asked.end()) {
            asked.emplace_back(pw, ph);
            ++g_stats.pending;
            tatami_picture_request(p.id, p.name.c_str(), pw, ph);
        }
        return nullptr;  // nothing drawn for it until it has arrived
    }
    t->used = frame_;
    if (opaque) *opaque = t->opaque;
    return t->tex;
}

// The pixels that arrived for `t` (next_frame), as its texture: the browser rasterised them.
SDL_Texture* PictureCache::rasterise(const Picture& p, Entry& e, Texture& t) {
    const unsigned char* px = e.handle->arrived;
    make_room(static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4);
    t.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
    if (!t.tex) {
        std::fprintf(stderr, "tatami: pictures/%s.svg: no texture: %s\n", p.name.c_str(), SDL_GetError());
        e.broken = true;
        return nullptr;
    }
    SDL_UpdateTexture(t.tex, nullptr, px, t.w * 4);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    t.bytes = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4;
    t.opaque = all_opaque(px, t.w, t.h);
    t.used = frame_;
    texture_bytes_ += t.bytes;
    ++rasterisations_;
    return t.tex;
}

void PictureCache::make_room(std::size_t bytes) {
    while (texture_bytes_ + bytes > budget_) {
        Texture* oldest = nullptr;
        for (Entry& e : entries_)
            for (Texture& t : e.sizes)
                if (t.tex && t.used < frame_ && (!oldest || t.used < oldest->used)) oldest = &t;
        if (!oldest) return;
        SDL_DestroyTexture(oldest->tex);
        oldest->tex = nullptr;
        texture_bytes_ -= oldest->bytes;
        oldest->bytes = 0;
    }
}

}  // namespace tatami
