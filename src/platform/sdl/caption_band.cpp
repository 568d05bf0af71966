/*
 * Builds an SVG document around one line of text, has librsvg draw it through Cairo into a memory
 * buffer, and uploads that as a texture for draw() to copy. set() does the costly work and stops
 * early when neither text nor size has changed, so draw() stays cheap. A failed parse, render or
 * texture creation leaves tex_ null, and draw() then shows nothing. The text is already stored by
 * then, so repeating the same call does not try again.
 */
#include "platform/sdl/caption_band.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/sdl/canvas.h"

namespace tatami {

namespace {

// A bare ampersand or less-than sign would make the SVG malformed. Each character is looked at
// once, so the entities added here are not escaped again.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

}  // namespace

CaptionBand::~CaptionBand() {
    // SDL frees a renderer's textures with it, so the band must be destroyed before its renderer.
    if (tex_) SDL_DestroyTexture(tex_);
}

// At 130 % the band is 96 + 30 * 22 / 60 = 107 units high and the font size 34 * 130 / 100 = 44.
bool CaptionBand::set(const std::string& text, int percent) {
    if (text == text_ && percent == percent_) return false;
    text_ = text;
    percent_ = percent;
    // The band grows less than its words: at 160 % it still ends below the bar's Hint and
    // Settings buttons (118 units up from the bottom).
    height_ = kHeight + (percent - 100) * (kMaxHeight - kHeight) / 60;
    // Dropped before the early returns below, so an old caption cannot outlive its text.
    if (tex_) SDL_DestroyTexture(tex_);
    tex_ = nullptr;
    if (text_.empty()) return true;
    // The band, and the text centred in it, shrunk to fit a long name.
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(kWidth) + "' height='" +
        std::to_string(height_) +
        "'><rect width='100%' height='100%' fill='#1b1410' fill-opacity='0.9'/>"
        "<rect y='0' width='100%' height='3' fill='#d4a94a'/>"
        "<text x='50%' y='62%' text-anchor='middle' font-family='DejaVu Sans, IPAPGothic, IPAGothic, "
        "sans-serif' font-size='" +
        std::to_string(34 * percent / 100) + "' fill='#f3ecd9' textLength='" + std::to_string(kWidth - 40) +
        "' lengthAdjust='spacingAndGlyphs'>" + escaped(text_) + "</text></svg>";
    // Only a long text is squeezed into the band; a short one keeps its own width.
    if (text_.size() * percent < 36 * 100) {
        // The test counts bytes: up to 35 at 100 %, 22 at 160 %. Each search finds the attribute
        // first, as the caption's text comes later in the string.
        std::size_t at = svg.find(" textLength=");
        svg.erase(at, svg.find(" lengthAdjust") - at);
        at = svg.find(" lengthAdjust=");
        svg.erase(at, svg.find('>', at) - at);
    }
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!h) {
        if (err) g_error_free(err);
        return true;
    }
    // The surface draws straight into this buffer and does not own it, so the buffer has to
    // outlive the surface.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * height_, 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, kWidth, height_, kWidth * 4);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, kWidth, static_cast<double>(height_)};
    bool drawn = rsvg_handle_render_document(h, cr, &viewport, &err);
    g_object_unref(h);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        if (err) g_error_free(err);
        return true;
    }
    // Cairo's alpha is premultiplied; SDL blends straight alpha.
    for (std::uint32_t& px : pixels) {
        std::uint32_t a = px >> 24;
        if (a == 0 || a == 255) continue;
        // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 becomes (64 * 255 + 64) / 128 =
        // 128. The cap keeps a channel from spilling into its neighbour.
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        px = (a << 24) | (un((px >> 16) & 255) << 16) | (un((px >> 8) & 255) << 8) | un(px & 255);
    }
    tex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, height_);
    if (!tex_) return true;
    SDL_UpdateTexture(tex_, nullptr, pixels.data(), kWidth * 4);
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
    return true;
}

void CaptionBand::draw() {
    if (!tex_) return;
    SDL_Rect to{0, static_cast<int>(kCanvasH) - height_, kWidth, height_};
    SDL_RenderCopy(renderer_, tex_, nullptr, &to);
}

}  // namespace tatami
