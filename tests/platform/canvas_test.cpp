// The canvas in the window: logical units to canvas units, the letterbox, and real SDL presses at
// several window sizes (SDL's own letterbox undoing included) becoming taps; presses in the bars
// are ignored.
#ifdef TATAMI_HAVE_WINDOW
#include "platform/sdl/canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dummy_video.h"
#include "platform/sdl/input.h"

namespace tatami {
namespace {

TEST(Canvas, LogicalUnitsToCanvasUnits) {
    struct Case {
        int lx, ly;
        bool inside;
        CanvasPoint p;
    } cases[] = {
        {0, 0, true, {-359.5f, 639.5f}},  // top-left unit
        {360, 640, true, {0.5f, -0.5f}},  // the unit just right of and below the centre
        {719, 1279, true, {359.5f, -639.5f}},
        {-1, 10, false, {}},
        {720, 10, false, {}},  // the bars left and right
        {10, -1, false, {}},
        {10, 1280, false, {}},  // above and below
    };
    for (const Case& c : cases) {
        auto p = tap_from_logical(c.lx, c.ly);
        ASSERT_EQ(p.has_value(), c.inside) << c.lx << "," << c.ly;
        if (p) {
            EXPECT_EQ(*p, c.p) << c.lx << "," << c.ly;
        }
    }
    LogicalRect view = canvas_to_logical(Rect{0, 150, 700, 600});  // the view window
    EXPECT_FLOAT_EQ(view.x, 10);
    EXPECT_FLOAT_EQ(view.y, 190);
    EXPECT_FLOAT_EQ(view.w, 700);
    EXPECT_FLOAT_EQ(view.h, 600);
}

TEST(Canvas, LetterboxInOutputPixels) {
    struct Case {
        int w, h;
        Letterbox want;
    } cases[] = {
        {450, 800, {0, 0, 450, 800, 0.625f}},     // the default window: no bars
        {1440, 2560, {0, 0, 1440, 2560, 2.0f}},   // the same at high DPI
        {1600, 800, {575, 0, 450, 800, 0.625f}},  // wide: bars left and right
        {450, 1000, {0, 100, 450, 800, 0.625f}},  // tall: bars above and below
        {1000, 1000, {219, 0, 562, 1000, 0.78125f}},
    };
    for (const Case& c : cases) {
        Letterbox b = letterbox(c.w, c.h);
        EXPECT_EQ(b.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(b.h, c.want.h) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(b.scale, c.want.scale) << c.w << "x" << c.h;
    }
}

// Pushes a left press at a window point through SDL (whose renderer turns it into logical units)
// and reads it back as the window's loop does.
std::optional<CanvasPoint> press(test::DummyVideo& v, int wx, int wy) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.windowID = SDL_GetWindowID(v.window);
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = SDL_PRESSED;
    ev.button.clicks = 1;
    ev.button.x = wx;
    ev.button.y = wy;
    SDL_PushEvent(&ev);
    std::optional<CanvasPoint> got;
    SDL_Event out;
    while (SDL_PollEvent(&out))
        if (out.type == SDL_MOUSEBUTTONDOWN) got = tap_from_event(out);
    return got;
}

TEST(Canvas, WindowPressesBecomeCanvasTapsAndTheBarsTakeNone) {
    const int sizes[][2] = {{450, 800}, {720, 1280}, {1600, 800}, {450, 1000}, {300, 900}};
    for (auto [w, h] : sizes) {
        test::DummyVideo v(w, h);
        ASSERT_TRUE(v.ok());
        Letterbox b = letterbox(w, h);
        struct Point {
            int x, y;
        };
        std::vector<Point> inside = {{w / 2, h / 2},
                                     {b.x + 3, b.y + 3},
                                     {b.x + b.w - 3, b.y + b.h - 3},
                                     {b.x + b.w / 4, b.y + b.h * 3 / 4}};
        for (Point p : inside) {
            auto t = press(v, p.x, p.y);
            ASSERT_TRUE(t.has_value()) << w << "x" << h << " at " << p.x << "," << p.y;
            // Where the press is on the canvas, give or take the whole logical unit SDL rounds to.
            float cx = (static_cast<float>(p.x - b.x) + 0.5f) / b.scale - kCanvasW / 2.0f;
            float cy = kCanvasH / 2.0f - (static_cast<float>(p.y - b.y) + 0.5f) / b.scale;
            EXPECT_NEAR(t->x, cx, 1.0f + 0.5f / b.scale) << w << "x" << h << " at " << p.x << "," << p.y;
            EXPECT_NEAR(t->y, cy, 1.0f + 0.5f / b.scale) << w << "x" << h << " at " << p.x << "," << p.y;
        }
        std::vector<Point> bars;
        if (b.x > 2) bars.insert(bars.end(), {{b.x / 2, h / 2}, {w - b.x / 2, h / 2}, {b.x - 2, 5}});
        if (b.y > 2) bars.insert(bars.end(), {{w / 2, b.y / 2}, {w / 2, h - b.y / 2}, {5, b.y + b.h + 2}});
        for (Point p : bars)
            EXPECT_FALSE(press(v, p.x, p.y).has_value()) << w << "x" << h << " bar at " << p.x << "," << p.y;
    }
}

TEST(Canvas, OnlyLeftPressesAreTaps) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_RIGHT;
    ev.button.x = 100;
    ev.button.y = 100;
    EXPECT_FALSE(tap_from_event(ev).has_value());
    ev.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(tap_from_event(ev).has_value());
    ev.type = SDL_MOUSEBUTTONUP;
    EXPECT_FALSE(tap_from_event(ev).has_value());
}

}  // namespace
}  // namespace tatami
#endif
