// The browser's rasteriser, where librsvg does not build: the page draws each SVG itself. A
// picture asked for at a pixel size (platform/web/library_tatami.js fetches pictures/<id>.svg
// beside the page, draws it at that size into a canvas and hands back its pixels) arrives a frame
// or a few later, through take(); a download that failed comes back as Failed (the texture cache
// asks again later), a file the browser cannot draw as Broken.
#include <SDL.h>

#include <cstddef>
#include <cstdlib>

#include "platform/sdl/rasteriser.h"

extern "C" {
// platform/web/library_tatami.js
void tatami_picture_request(int id, const char* name, int w, int h);
// The next answer: its pixels (RGBA, straight alpha, malloc'd; the caller frees them), or null
// when none is waiting, with the picture and the size asked. `outcome` 0: drawn; 1: the download
// failed; 2: the browser cannot draw it; for 1 and 2 `error` (malloc'd) says why, naming the file.
unsigned char* tatami_picture_take(int* id, int* w, int* h, int* outcome, char** error);
}

namespace tatami {
namespace {

bool all_opaque(const unsigned char* px, int w, int h) {
    for (std::size_t k = 3, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; k < n; k += 4)
        if (px[k] != 255) return false;
    return true;
}

class WebRasteriser : public Rasteriser {
  public:
    ~WebRasteriser() override { release(); }

    bool check(const Picture&, std::string&) override {
        return true;  // the browser reads the pictures; a broken one is said when it is drawn
    }

    Outcome draw(const Picture& p, int w, int h, Drawing&, std::string&) override {
        tatami_picture_request(p.id, p.name.c_str(), w, h);
        return Outcome::Later;
    }

    bool take(Arrival& a) override {
        release();
        int id = 0, w = 0, h = 0, outcome = 0;
        pixels_ = tatami_picture_take(&id, &w, &h, &outcome, &error_);
        if (!pixels_) return false;
        a = Arrival{};
        a.id = id;
        a.w = w;
        a.h = h;
        a.error = error_ ? error_ : "";
        a.outcome = outcome == 0 ? Outcome::Drawn : outcome == 1 ? Outcome::Failed : Outcome::Broken;
        if (a.outcome == Outcome::Drawn) {
            a.drawing.pixels = pixels_;
            a.drawing.format = SDL_PIXELFORMAT_ABGR8888;  // R, G, B, A bytes
            a.drawing.opaque = all_opaque(pixels_, w, h);
        }
        return true;
    }

  private:
    void release() {
        std::free(pixels_);
        std::free(error_);
        pixels_ = nullptr;
        error_ = nullptr;
    }
    unsigned char* pixels_ = nullptr;  // the last arrival's
    char* error_ = nullptr;
};

}  // namespace

std::unique_ptr<Rasteriser> platform_rasteriser() {
    return std::make_unique<WebRasteriser>();
}

}  // namespace tatami
