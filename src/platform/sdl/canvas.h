#pragma once
// The canvas in the window. The game draws on a 720 x 1280 portrait canvas, origin at the centre,
// y up. SDL sees the same canvas as its logical size (origin top-left, y down) and letterboxes it
// into the window with SDL_RenderSetLogicalSize, integer scaling off; mouse events then arrive in
// logical units already. These helpers turn one into the other and work out the letterbox in output
// pixels the way SDL does, for the pixel scale of the pictures and for screenshots.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene/object.h"

namespace tatami {

inline constexpr int kCanvasW = 720;
inline constexpr int kCanvasH = 1280;

struct CanvasPoint {
    float x = 0, y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

// A logical point (SDL: top-left origin, y down) to the canvas; nothing for a point in the bars
// (outside the 720 x 1280 logical area).
inline std::optional<CanvasPoint> logical_to_canvas(float lx, float ly) {
    if (!(lx >= 0 && lx < kCanvasW && ly >= 0 && ly < kCanvasH)) return std::nullopt;
    return CanvasPoint{lx - kCanvasW / 2.0f, kCanvasH / 2.0f - ly};
}

// SDL mouse events carry whole logical units; a tap lands in the middle of the unit it names.
inline std::optional<CanvasPoint> tap_from_logical(int lx, int ly) {
    if (lx < 0 || ly < 0) return std::nullopt;  // before the +0.5, so -0.x cannot round into view
    return logical_to_canvas(static_cast<float>(lx) + 0.5f, static_cast<float>(ly) + 0.5f);
}

// A canvas rectangle (centre and size) in logical units: left, top, width, height.
struct LogicalRect {
    float x = 0, y = 0, w = 0, h = 0;
};
inline LogicalRect canvas_to_logical(const Rect& r) {
    return {r.x - r.w / 2 + kCanvasW / 2.0f, kCanvasH / 2.0f - (r.y + r.h / 2), r.w, r.h};
}

// Where the canvas lies in the renderer's output (pixels), as SDL_RenderSetLogicalSize places it:
// scaled to fit, centred, bars on the long sides.
struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0;  // the canvas area in output pixels
    float scale = 1;                 // output pixels per canvas unit
};
inline Letterbox letterbox(int out_w, int out_h) {
    Letterbox b;
    if (out_w <= 0 || out_h <= 0) return b;
    float want = static_cast<float>(kCanvasW) / kCanvasH;
    float real = static_cast<float>(out_w) / static_cast<float>(out_h);
    if (std::fabs(want - real) < 0.0001f) {
        b.scale = static_cast<float>(out_w) / kCanvasW;
        b.w = out_w;
        b.h = out_h;
    } else if (want > real) {  // a tall output: bars above and below
        b.scale = static_cast<float>(out_w) / kCanvasW;
        b.w = out_w;
        b.h = static_cast<int>(std::floor(kCanvasH * b.scale));
        b.y = (out_h - b.h) / 2;
    } else {  // a wide output: bars left and right
        b.scale = static_cast<float>(out_h) / kCanvasH;
        b.h = out_h;
        b.w = static_cast<int>(std::floor(kCanvasW * b.scale));
        b.x = (out_w - b.w) / 2;
    }
    return b;
}

}  // namespace tatami
