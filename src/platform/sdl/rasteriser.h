#pragma once
// What turns a picture into pixels at a size, one per platform, for the texture cache
// (texture_cache.h), which keeps the textures, their budget and the pictures' states: on the
// desktop librsvg draws a picture at once (svg_rasteriser.h); in the browser the page fetches and
// draws it, and its pixels arrive a frame or a few later (platform/web/web_rasteriser.cpp).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/picture.h"

namespace tatami {

// A picture's pixels: rows top to bottom, 4 bytes a pixel, straight alpha, in the SDL pixel
// format given. Owned by the rasteriser, valid until its next call.
struct Drawing {
    const void* pixels = nullptr;
    std::uint32_t format = 0;  // SDL_PIXELFORMAT_...
    bool opaque = false;       // no transparent pixel
};

class Rasteriser {
  public:
    virtual ~Rasteriser() = default;

    // When the picture's scene loads (or later, for one picked after): true when it can be
    // drawn; else false with `error` ("FILE: what is wrong"), and it is never asked for.
    virtual bool check(const Picture& p, std::string& error) = 0;

    enum class Outcome {
        Drawn,   // the pixels are there
        Later,   // asked for: they arrive through take()
        Failed,  // not there this time (a download that failed): asked again later
        Broken,  // can never be drawn
    };
    // The picture at exactly w x h pixels. Drawn: `out` holds them. Failed and Broken: `error`
    // says why ("FILE: ...").
    virtual Outcome draw(const Picture& p, int w, int h, Drawing& out, std::string& error) = 0;

    // A drawing asked for (Later) that finished: picture id, size, outcome (never Later) and the
    // pixels or the reason. The pixels and the text stay valid until the next take().
    struct Arrival {
        int id = 0, w = 0, h = 0;
        Outcome outcome = Outcome::Drawn;
        Drawing drawing;
        const char* error = "";
    };
    // The next arrival; false when none is waiting. Cheap when none is.
    virtual bool take(Arrival&) { return false; }
};

// The platform's own: librsvg on the desktop, the page in the browser.
std::unique_ptr<Rasteriser> platform_rasteriser();

}  // namespace tatami
