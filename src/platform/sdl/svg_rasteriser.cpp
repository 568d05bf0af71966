#include "platform/sdl/svg_rasteriser.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/scene/data_file.h"

namespace tatami {
namespace {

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

}  // namespace

std::string check_svg(const std::filesystem::path& file) {
    std::string error;
    if (RsvgHandle* h = open_svg(file, error)) g_object_unref(h);
    return error;
}

std::unique_ptr<Rasteriser> platform_rasteriser() {
    return std::make_unique<SvgRasteriser>();
}

bool SvgRasteriser::check(const Picture& p, std::string& error) {
    const auto id = static_cast<std::size_t>(p.id);
    if (files_.size() <= id) files_.resize(id + 1);
    // Kept as bytes, not as a parsed tree (a tree weighs many times its file). The bytes kept are
    // the ones the guarded reader read and librsvg parsed.
    std::string bytes;
    RsvgHandle* h = open_svg(p.file, error, &bytes);
    if (!h) return false;
    g_object_unref(h);
    files_[id].assign(bytes.begin(), bytes.end());
    return true;
}

Rasteriser::Outcome SvgRasteriser::draw(const Picture& p, int pw, int ph, Drawing& out, std::string& error) {
    const auto id = static_cast<std::size_t>(p.id);
    std::vector<unsigned char>* file = id < files_.size() ? &files_[id] : nullptr;
    RsvgHandle* handle = file ? rsvg_handle_new_from_data(file->data(), file->size(), nullptr) : nullptr;
    if (!handle) {
        error = p.file.string() + ": cannot be drawn: its bytes no longer parse";
        return Outcome::Broken;
    }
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
        error = p.file.string() + ": cannot be drawn: " + (err ? err->message : "unknown error");
        if (err) g_error_free(err);
        file->clear();
        return Outcome::Broken;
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
    out.pixels = pixels_.data();
    out.format = SDL_PIXELFORMAT_ARGB8888;
    out.opaque = opaque;
    return Outcome::Drawn;
}

}  // namespace tatami
