// The desktop's pictures as textures, through librsvg: parsed when their scene loads, rasterised once
// per pixel size on first draw, never again on later frames; broken files named; images drawn with
// clamped alpha and their clip.
#ifdef TATAMI_HAVE_WINDOW
#include <gtest/gtest.h>

#include "platform/dummy_video.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/svg_rasteriser.h"
#include "platform/sdl/texture_cache.h"
#include "support/test_game.h"

namespace tatami {
namespace {

std::filesystem::path data() {
    return std::filesystem::path(TATAMI_TEST_DATA).parent_path() / "platform" / "data";
}

// Two pictures of the test data, "a" and "b", checked into a cache drawing through librsvg.
struct SvgPictures : ::testing::Test {
    test::DummyVideo v;
    PictureTable table{data() / "pictures", ".svg"};
    const Picture* a = table.get("a");
    const Picture* b = table.get("b");
    SvgRasteriser svg;
    TextureCache cache{v.renderer, svg};
    std::vector<std::string> errors;
};

TEST_F(SvgPictures, RasterisesEachPictureOncePerPixelSize) {
    ASSERT_TRUE(v.ok());
    ASSERT_TRUE(cache.check(table, errors));
    cache.set_scale(0.625f);
    EXPECT_EQ(cache.rasterisations(), 0);  // parsing is not rasterising

    SDL_Texture* ta = cache.texture(*a, 100, 100);
    ASSERT_NE(ta, nullptr);
    EXPECT_EQ(cache.texture(*a, 100, 100), ta);
    EXPECT_EQ(cache.rasterisations(), 1);
    int w = 0, h = 0;
    SDL_QueryTexture(ta, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 63);  // 100 units at 0.625 pixels each, rounded up
    EXPECT_EQ(h, 63);
    // The same picture at another size gets a texture of its own, at that size, kept beside the
    // first; a size that comes to the same pixels shares it.
    SDL_Texture* small = cache.texture(*a, 50, 80);
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, ta);
    SDL_QueryTexture(small, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 31);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(cache.texture(*a, 50.2f, 80), small);
    EXPECT_EQ(cache.texture(*a, 100, 100), ta);
    EXPECT_EQ(cache.rasterisations(), 2);
    ASSERT_NE(cache.texture(*b, 100, 100), nullptr);
    EXPECT_EQ(cache.rasterisations(), 3);
    EXPECT_EQ(cache.texture_bytes(), (2u * 63 * 63 + 31 * 50) * 4);

    cache.set_scale(0.625f);  // the same scale keeps everything
    cache.texture(*a, 100, 100);
    cache.texture(*a, 50, 80);
    EXPECT_EQ(cache.rasterisations(), 3);
    cache.set_scale(1.25f);  // a new scale draws again, at the new size
    SDL_Texture* big = cache.texture(*a, 100, 100);
    EXPECT_EQ(cache.rasterisations(), 4);
    SDL_QueryTexture(big, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 125);
    EXPECT_EQ(cache.texture_bytes(), 125u * 125 * 4);
}

TEST_F(SvgPictures, PastItsBudgetThePictureDrawnLongestAgoGivesItsTextureBack) {
    ASSERT_TRUE(v.ok());
    ASSERT_TRUE(cache.check(table, errors));
    cache.set_scale(1);
    cache.set_budget(100 * 100 * 4);  // room for one 100 x 100 texture
    // One frame drawing both keeps both, over budget: nothing on screen is ever given back.
    cache.next_frame();
    cache.texture(*a, 100, 100);
    cache.texture(*b, 100, 100);
    EXPECT_EQ(cache.texture_bytes(), 2u * 100 * 100 * 4);
    // A frame drawing only cached pictures makes nothing and gives nothing back.
    cache.next_frame();
    cache.texture(*b, 100, 100);
    EXPECT_EQ(cache.rasterisations(), 2);
    // A new texture past the budget sends back the oldest: a (drawn two frames ago), then b.
    cache.set_budget(2 * 100 * 100 * 4);
    const Picture* white = table.get("white");
    ASSERT_TRUE(cache.check(table, errors));
    cache.next_frame();
    cache.texture(*white, 100, 100);
    EXPECT_EQ(cache.rasterisations(), 3);
    EXPECT_EQ(cache.texture_bytes(), 2u * 100 * 100 * 4);
    cache.texture(*b, 100, 100);  // still there
    EXPECT_EQ(cache.rasterisations(), 3);
    cache.next_frame();
    cache.texture(*a, 100, 100);  // was given back: drawn again
    EXPECT_EQ(cache.rasterisations(), 4);
}

TEST_F(SvgPictures, ABrokenPictureIsNamedAndNeverDrawn) {
    ASSERT_TRUE(v.ok());
    const Picture* broken = table.get("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(cache.check(table, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(broken->file.string() + ": not a readable SVG picture", 0), 0u) << errors[0];
    EXPECT_EQ(cache.texture(*broken, 10, 10), nullptr);
    EXPECT_EQ(cache.rasterisations(), 0);
    EXPECT_FALSE(check_svg(broken->file).empty());
    EXPECT_EQ(check_svg(table.get("a")->file), "");
    // Checking again reports nothing new but still fails.
    errors.clear();
    EXPECT_FALSE(cache.check(table, errors));
    EXPECT_TRUE(errors.empty());
}

struct Drawing : ::testing::Test {
    test::DummyVideo v;
    test::TestGame g{data()};
    SvgRasteriser svg;
    TextureCache cache{v.renderer, svg};
    SceneDrawer drawer{v.renderer, cache};
    Drawing() {
        g.load("Pictures");
        std::vector<std::string> errors;
        EXPECT_TRUE(cache.check(g.engine->pictures(), errors));
        cache.set_scale(0.625f);  // the 450 x 800 window
    }
    // The colour drawn at a canvas point.
    SDL_Color at(float x, float y) {
        Letterbox b = letterbox(450, 800);
        SDL_Rect px{b.x + static_cast<int>((x + kCanvasW / 2.0f) * b.scale),
                    b.y + static_cast<int>((kCanvasH / 2.0f - y) * b.scale), 1, 1};
        std::uint32_t argb = 0;
        SDL_RenderReadPixels(v.renderer, &px, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb), 255};
    }
};

bool same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(Drawing, FramesDrawFromTheCacheOnly) {
    for (int i = 0; i < 10; ++i) {
        g.frames(1);
        drawer.draw(*g.engine, i % 2 == 0);
        EXPECT_EQ(drawer.drawn(), 3);  // Red, InView, Stripe; the faded and the clipped-out skipped
    }
    EXPECT_EQ(cache.rasterisations(), 3);  // white at two sizes and a; b is never on screen
}

TEST_F(Drawing, ColourClampedAlphaAndClip) {
    g.frames(1);
    drawer.draw(*g.engine, false);
    SDL_Color background = at(0, -500);
    EXPECT_TRUE(same(at(-200, 0), SDL_Color{255, 0, 0, 255}));  // white tinted red, alpha 1.2 drawn as 1
    EXPECT_TRUE(same(at(200, 0), background));                  // alpha -0.5: not drawn
    EXPECT_TRUE(same(at(30, 300), SDL_Color{0, 0, 255, 255}));  // the stripe inside the clip
    EXPECT_TRUE(same(at(100, 300), background));                // ... and cut off outside it
    EXPECT_FALSE(same(at(0, 330), background));                 // the picture under the stripe
}

// An opaque picture over the whole canvas hides what lies beneath: the first frame rasterises only
// the cover; warm() then rasterises the hidden picture, one per call, so it is ready (and no frame
// rasterises) when the cover goes.
TEST(Covered, TheFirstFrameRasterisesOnlyTheCoverAndIdleTimeTheRest) {
    test::DummyVideo v;
    test::TestGame g{data()};
    SvgRasteriser svg;
    TextureCache cache{v.renderer, svg};
    SceneDrawer drawer{v.renderer, cache};
    g.load("Covered");
    std::vector<std::string> errors;
    ASSERT_TRUE(cache.check(g.engine->pictures(), errors));
    cache.set_scale(0.625f);
    g.frames(1);
    drawer.draw(*g.engine, false);
    EXPECT_EQ(drawer.drawn(), 1);
    EXPECT_EQ(cache.rasterisations(), 1);
    EXPECT_TRUE(drawer.warm(*g.engine));
    EXPECT_EQ(cache.rasterisations(), 2);
    EXPECT_FALSE(drawer.warm(*g.engine));
    g.engine->find("Cover")->set_shown(false);
    g.frames(1);
    drawer.draw(*g.engine, false);
    EXPECT_EQ(drawer.drawn(), 1);
    EXPECT_EQ(cache.rasterisations(), 2);
    // A cover that lets anything through (alpha below 1) hides nothing.
    g.engine->find("Cover")->set_shown(true);
    g.engine->find("Cover")->set_alpha(0.5f);
    g.frames(1);
    drawer.draw(*g.engine, false);
    EXPECT_EQ(drawer.drawn(), 2);
}

}  // namespace
}  // namespace tatami
#endif
