/*
 * Copies the drawn canvas out of the renderer into memory and has cairo write it as a PNG, and
 * separately picks a file name not yet taken. The two functions share no state: a path from the
 * second can be handed to the first, which creates no folder itself.
 */
#include "platform/sdl/screenshot.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/sdl/canvas.h"

namespace tatami {

bool save_screenshot(SDL_Renderer* r, const std::filesystem::path& file, std::string& error) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0) {
        error = SDL_GetError();
        return false;
    }
    Letterbox b = letterbox(ow, oh);
    if (b.w <= 0 || b.h <= 0) {
        error = "the window has no area";
        return false;
    }
    // One 32-bit word per pixel and no row padding, so the pitch of b.w * 4 holds for both SDL and
    // cairo.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(b.w) * static_cast<std::size_t>(b.h));
    SDL_Rect area{b.x, b.y, b.w, b.h};
    if (SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), b.w * 4) != 0) {
        error = SDL_GetError();
        return false;
    }
    // ARGB8888 is cairo's RGB24 layout (one native 32-bit word per pixel; the top byte ignored).
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                             CAIRO_FORMAT_RGB24, b.w, b.h, b.w * 4);
    // The surface only borrows the pixels, so it is destroyed while the vector still lives.
    cairo_status_t st = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = file.string() + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

std::filesystem::path screenshot_path() {
    namespace fs = std::filesystem;
    fs::path dir;
    std::error_code ec;
    if (const char* p = std::getenv("XDG_PICTURES_DIR"); p && *p && fs::is_directory(p, ec)) {
        dir = p;
    } else {
        if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d)
            dir = d;
        else if (const char* h = std::getenv("HOME"); h && *h)
            dir = fs::path(h) / ".local" / "share";
        else
            dir = ".";
        dir /= "tatami";
        // A failure here is not reported; it shows when the PNG cannot be written.
        fs::create_directories(dir, ec);
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char name[64];
    std::strftime(name, sizeof name, "tatami-%Y%m%d-%H%M%S.png", &tm);
    fs::path file = dir / name;
    // Names resolve to one second, so a second shot within it gets a suffix: with
    // tatami-20250102-030405.png present, dropping the 4 characters of ".png" gives
    // tatami-20250102-030405-2.png.
    for (int i = 2; fs::exists(file, ec) && i < 100; ++i)
        file = dir / (std::string(name, std::strlen(name) - 4) + "-" + std::to_string(i) + ".png");
    return file;
}

}  // namespace tatami
