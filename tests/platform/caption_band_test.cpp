// The caption band of the keyboard list grows with the player's text size, and at every size ends
// below the bar's Hint and Settings buttons (their plates start 118 units up from the bottom).
#ifdef TATAMI_HAVE_WINDOW
#include "platform/sdl/caption_band.h"

#include <gtest/gtest.h>

#include "platform/dummy_video.h"

namespace tatami {
namespace {

// The canvas cleared to blue, which the band's dark plate never is.
void clear_blue(SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 0, 0, 255, 255);
    SDL_RenderClear(r);
}

TEST(CaptionBand, GrowsWithTheTextSizeAndStaysBelowTheBar) {
    test::DummyVideo v(kCanvasW, kCanvasH);
    ASSERT_NE(v.renderer, nullptr);
    int last = 0;
    for (int percent : {100, 130, 160}) {
        SCOPED_TRACE(percent);
        CaptionBand band(v.renderer);
        ASSERT_TRUE(band.set("slot 3: Blue doll, selected", percent));
        EXPECT_FALSE(band.set("slot 3: Blue doll, selected", percent)) << "the same words and size";
        clear_blue(v.renderer);
        band.draw();
        std::vector<std::uint32_t> px(static_cast<std::size_t>(kCanvasW) * kCanvasH);
        ASSERT_EQ(
            SDL_RenderReadPixels(v.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kCanvasW * 4), 0);
        // Down the middle column: where the clear blue ends, the band begins.
        int rows = 0;
        for (int y = kCanvasH - 1;
             y >= 0 && (px[static_cast<std::size_t>(y) * kCanvasW + 2] & 0xffffff) != 0x0000ff; --y)
            ++rows;
        EXPECT_EQ(rows, band.height());
        EXPECT_GT(rows, last) << "larger than the size below it";
        EXPECT_LE(rows, CaptionBand::kMaxHeight) << "over the bar's buttons";
        last = rows;
    }
}

}  // namespace
}  // namespace tatami
#endif
