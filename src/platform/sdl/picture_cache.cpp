#include "platform/sdl/picture_cache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/scene/data_file.h"

namespace tatami {
namespace {

constexpr int kMaxTextureSide = 4096;

// The file through the guarded reader (a pipe, a device or a huge file in a picture's place is
// refused before librsvg sees a byte), then parsed from memory with the file as its base.
RsvgHandle* open_svg(const std::filesystem::path& file, std::string& error, std::string* bytes = nullptr) {
    std::string text, why;
    if (!read_data_file(file, DataKind::Picture, text, why)) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    GError* err = nullptr;
    GInputStream* in =
        g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
    GFile* base = g_file_new_for_path(file.c_str());
    RsvgHandle* h = rsvg_handle_new_from_stream_sync(in, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &err);
    g_object_unref(base);
    g_object_unref(in);
    if (h && bytes) *bytes = std::move(text);
    if (!h) {
        error = file.string() + ": not a readable SVG picture: " + (err ? err->message : "unknown error");
        while (!error.empty() && std::isspace(static_cast<unsigned char>(error.back()))) error.pop_back();
        if (err) g_error_free(err);
    }
    return h;
}

// A parsed picture from the bytes kept (the same bytes parsed fine at check()).
RsvgHandle* parse(const std::vector<unsigned char>& bytes) {
    return rsvg_handle_new_from_data(bytes.data(), bytes.size(), nullptr);
}

}  // namespace

std::string check_svg(const std::filesystem::path& file) {
    std::string error;
    if (RsvgHandle* h = open_svg(file, error)) g_object_unref(h);
    return error;
}

PictureCache::~PictureCache() {
    drop_textures();
}

// Parses one picture and keeps its bytes; false with `error` when it is broken (never drawn).
bool PictureCache::check_one(const Picture& p, Entry& e, std::string& error) {
    e.checked = true;
    // Kept as bytes, not as a parsed tree (a tree weighs many times its file): parsed again
    // from memory when it is rasterised, so a draw never reads the disk. The bytes kept are the
    // ones the guarded reader read and librsvg parsed.
    std::string bytes;
    RsvgHandle* h = open_svg(p.file, error, &bytes);
    if (h) e.bytes.assign(bytes.begin(), bytes.end());
    if (h) g_object_unref(h);
    if (error.empty()) return true;
    e.broken = true;
    e.bytes.clear();
    return false;
}

bool PictureCache::check(const PictureTable& pictures, std::vector<std::string>& errors) {
    bool ok = true;
    table_ = &pictures;
    if (entries_.size() < pictures.all().size()) entries_.resize(pictures.all().size());
    for (const Picture& p : pictures.all()) {
        Entry& e = entries_[static_cast<std::size_t>(p.id)];
        if (e.checked) {
            ok &= !e.broken;
            continue;
        }
        std::string error;
        if (!check_one(p, e, error)) {
            errors.push_back(error);
            ok = false;
        }
    }
    checked_ = pictures.all().size();
    return ok;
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
    std::string error;
    if (!check_one(table_->all()[id], e, error)) std::fprintf(stderr, "tatami: %s\n", error.c_str());
    return true;
}

bool PictureCache::waiting() const {
    return false;
}

void PictureCache::next_frame() {
    ++frame_;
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
        e.sizes.clear();  // the sizes of the old scale do not come back
    }
    texture_bytes_ = 0;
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
    if (e.broken || !e.checked) return nullptr;
    int pw = std::clamp(static_cast<int>(std::lround(w * scale_)), 1, kMaxTextureSide);
    int ph = std::clamp(static_cast<int>(std::lround(h * scale_)), 1, kMaxTextureSide);
    Texture* t = nullptr;
    for (Texture& s : e.sizes)
        if (s.w == pw && s.h == ph) t = &s;
    if (!t) {
        // A new size: a view change or a picture swapped into another image, not an ordinary frame.
        t = &e.sizes.emplace_back();
        t->w = pw;
        t->h = ph;
    }
    if (!t->tex && !rasterise(p, e, *t)) return nullptr;
    t->used = frame_;
    if (opaque) *opaque = t->opaque;
    return t->tex;
}

SDL_Texture* PictureCache::rasterise(const Picture& p, Entry& e, Texture& t) {
    int pw = t.w, ph = t.h;
    RsvgHandle* handle = parse(e.bytes);
    if (!handle) {
        std::fprintf(stderr, "tatami: %s: cannot be drawn: its bytes no longer parse\n", p.file.c_str());
        e.broken = true;
        return nullptr;
    }
    make_room(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4);
    ++rasterisations_;
    pixels_.assign(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph), 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels_.data()), CAIRO_FORMAT_ARGB32, pw, ph, pw * 4);
    cairo_t* cr = cairo_create(surface);
    // The picture fills the box it is drawn in, whatever its own proportions: scaled to the box
    // from its own size in both directions. One without a size of its own is fitted into the box.
    RsvgRectangle viewport{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
    double sw = 0, sh = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &sw, &sh) && sw > 0 && sh > 0) {
        cairo_scale(cr, pw / sw, ph / sh);
        viewport = RsvgRectangle{0, 0, sw, sh};
    }
    GError* err = nullptr;
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &err);
    g_object_unref(handle);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        std::fprintf(stderr, "tatami: %s: cannot be drawn: %s\n", p.file.c_str(),
                     err ? err->message : "unknown error");
        if (err) g_error_free(err);
        e.broken = true;
        e.bytes.clear();
        return nullptr;
    }
    // Cairo keeps premultiplied alpha; SDL blends straight alpha. Undo it once, here.
    bool opaque = true;
    for (std::uint32_t& px : pixels_) {
        std::uint32_t a = px >> 24;
        if (a == 255) continue;
        opaque = false;
        if (a == 0) continue;
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        px = (a << 24) | (un((px >> 16) & 255) << 16) | (un((px >> 8) & 255) << 8) | un(px & 255);
    }
    t.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pw, ph);
    if (!t.tex) {
        std::fprintf(stderr, "tatami: %s: no texture: %s\n", p.file.c_str(), SDL_GetError());
        e.broken = true;
        return nullptr;
    }
    SDL_UpdateTexture(t.tex, nullptr, pixels_.data(), pw * 4);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    t.bytes = static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4;
    t.opaque = opaque;
    texture_bytes_ += t.bytes;
    return t.tex;
}

void PictureCache::make_room(std::size_t bytes) {
    // Only when a new texture would pass the budget (a view change, not an ordinary frame): give back
    // the textures drawn longest ago, never one this frame still draws.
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
