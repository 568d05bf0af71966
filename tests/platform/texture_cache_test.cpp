// The texture cache's bookkeeping, the same on the desktop and in the browser, with a rasteriser
// that answers as the test says: at once (as librsvg does) or later (as the page does), failing a
// picture's downloads as often as asked. The budget and what it gives back, a picture asked for and
// then arrived, a download that fails and is asked again, later and later, until it comes.
#ifdef TATAMI_HAVE_WINDOW
#include "platform/sdl/texture_cache.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <tuple>

#include "platform/dummy_video.h"

namespace tatami {
namespace {

std::filesystem::path pictures() {
    return std::filesystem::path(TATAMI_TEST_DATA).parent_path() / "platform" / "data" / "pictures";
}

struct FakeRasteriser : Rasteriser {
    bool later = false;                          // answer through take(), once finish() is called
    std::map<int, int> failures;                 // picture id -> downloads still to fail (-1: every one)
    std::map<int, int> asks;                     // picture id -> draws asked
    std::deque<std::tuple<int, int, int>> out;   // asked, not finished
    std::deque<std::tuple<int, int, int>> done;  // finished, not taken
    std::vector<std::uint32_t> px;
    std::string why;

    bool check(const Picture& p, std::string& error) override {
        if (p.name != "broken") return true;
        error = p.name + ": not a picture";
        return false;
    }
    Outcome draw(const Picture& p, int w, int h, Drawing& d, std::string& error) override {
        ++asks[p.id];
        if (later) {
            out.emplace_back(p.id, w, h);
            return Outcome::Later;
        }
        if (fails(p.id)) {
            error = "did not arrive";
            return Outcome::Failed;
        }
        d = pixels(w, h);
        return Outcome::Drawn;
    }
    // Everything asked so far is answered.
    void finish() {
        done.insert(done.end(), out.begin(), out.end());
        out.clear();
    }
    bool take(Arrival& a) override {
        if (done.empty()) return false;
        auto [id, w, h] = done.front();
        done.pop_front();
        a = Arrival{};
        a.id = id;
        a.w = w;
        a.h = h;
        if (fails(id)) {
            a.outcome = Outcome::Failed;
            why = "pictures/x.svg: did not arrive: HTTP 503";
            a.error = why.c_str();
        } else {
            a.drawing = pixels(w, h);
        }
        return true;
    }
    bool fails(int id) {
        auto it = failures.find(id);
        if (it == failures.end() || it->second == 0) return false;
        if (it->second > 0) --it->second;
        return true;
    }
    Drawing pixels(int w, int h) {
        px.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xff336699u);
        return Drawing{px.data(), SDL_PIXELFORMAT_ARGB8888, true};
    }
};

struct Cache : ::testing::Test {
    test::DummyVideo v;
    PictureTable table{pictures(), ".svg"};
    const Picture* a = table.get("a");
    const Picture* b = table.get("b");
    const Picture* white = table.get("white");
    FakeRasteriser raster;
    TextureCache cache{v.renderer, raster};
    Cache() {
        std::vector<std::string> errors;
        EXPECT_TRUE(cache.check(table, errors));
        cache.set_scale(1);
    }
    // One frame that draws `shown` at 10 x 10 units, at the game clock `now`; whether the
    // frame was due again and how many of them are drawn.
    std::pair<bool, int> frame(double now, std::initializer_list<const Picture*> shown) {
        bool due = cache.receive(now);
        cache.next_frame();
        int drawn = 0;
        for (const Picture* p : shown) drawn += cache.texture(*p, 10, 10) != nullptr;
        return {due, drawn};
    }
};

TEST_F(Cache, PastItsBudgetTheTexturesDrawnLongestAgoGoBackButNeverOneOfThisFrame) {
    constexpr std::size_t kOne = 10 * 10 * 4;
    cache.set_budget(2 * kOne);
    frame(0, {a});
    frame(0, {b});
    EXPECT_EQ(cache.texture_bytes(), 2 * kOne);
    frame(0, {white});  // a was drawn longest ago
    EXPECT_EQ(cache.texture_bytes(), 2 * kOne);
    EXPECT_EQ(cache.rasterisations(), 3);
    EXPECT_EQ(frame(0, {b, white}).second, 2);
    EXPECT_EQ(cache.rasterisations(), 3);  // kept: nothing drawn again
    frame(0, {a});                         // given back, so drawn again; b goes
    EXPECT_EQ(cache.rasterisations(), 4);
    EXPECT_EQ(raster.asks[b->id], 1);
    frame(0, {b});
    EXPECT_EQ(raster.asks[b->id], 2);
    // One frame that draws three keeps all three, over the budget: nothing on screen goes back.
    EXPECT_EQ(frame(0, {a, b, white}).second, 3);
    EXPECT_EQ(cache.texture_bytes(), 3 * kOne);
    // Another scale drops them all.
    cache.set_scale(2);
    EXPECT_EQ(cache.texture_bytes(), 0u);
    frame(0, {a});
    EXPECT_EQ(cache.texture_bytes(), 20u * 20 * 4);
}

TEST_F(Cache, APictureAskedForIsDrawnTheFrameItArrives) {
    raster.later = true;
    EXPECT_EQ(frame(0, {a, b}), std::pair(false, 0));
    EXPECT_EQ(cache.asked(), 2);
    EXPECT_EQ(cache.pending(), 2);
    // Frames while they are on their way ask nothing more and are not due again.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(0, {a, b}), std::pair(false, 0));
    EXPECT_EQ(raster.asks[a->id], 1);
    raster.finish();
    EXPECT_EQ(frame(0, {a, b}), std::pair(true, 2));  // arrived: the frame is due and drawn whole
    EXPECT_EQ(cache.pending(), 0);
    EXPECT_EQ(cache.rasterisations(), 2);
    EXPECT_EQ(frame(0, {a, b}), std::pair(false, 2));

    // An answer for a size no longer wanted (the scale changed meanwhile) makes nothing.
    cache.set_scale(2);
    frame(0, {a});
    EXPECT_EQ(cache.asked(), 1);
    cache.set_scale(3);
    EXPECT_EQ(cache.asked(), 0);
    raster.finish();
    EXPECT_EQ(frame(0, {}), std::pair(false, 0));
    EXPECT_EQ(cache.rasterisations(), 2);
}

TEST_F(Cache, AFailedDownloadIsAskedAgainLaterAndLaterUntilItComes) {
    EXPECT_EQ(TextureCache::retry_delay(1), 0.5);
    EXPECT_EQ(TextureCache::retry_delay(2), 1.0);
    EXPECT_EQ(TextureCache::retry_delay(3), 2.0);
    EXPECT_EQ(TextureCache::retry_delay(5), 8.0);
    EXPECT_EQ(TextureCache::retry_delay(500), 8.0);

    // The page's rasteriser; the download fails for a minute of frames, then works.
    raster.later = true;
    raster.failures[a->id] = -1;
    std::vector<double> asked_at;
    double now = 0;
    const double dt = 1.0 / 60;
    int due = 0;
    for (int i = 0; i < 60 * 60; ++i, now += dt) {
        int before = raster.asks[a->id];
        auto [redraw, drawn] = frame(now, {a, b});
        due += redraw;
        if (raster.asks[a->id] != before) asked_at.push_back(now);
        EXPECT_EQ(drawn, i == 0 ? 0 : 1);  // b arrives at once and stays; a never does
        raster.finish();
    }
    // Asked at its first draw, then at each turn: 0.5 s after the failure, 1 s, 2 s, ... 8 s
    // at most, never once a frame; each turn is a frame due again.
    ASSERT_GE(asked_at.size(), 8u);
    EXPECT_LE(asked_at.size(), 13u);
    double wait = 0.5;
    for (std::size_t k = 1; k < asked_at.size(); ++k, wait = std::min(wait * 2, 8.0))
        EXPECT_NEAR(asked_at[k] - asked_at[k - 1], wait + dt, 2 * dt) << "ask " << k;
    EXPECT_EQ(due, static_cast<int>(asked_at.size()));  // b's arrival, then each turn
    EXPECT_EQ(cache.pending(), 1);
    EXPECT_GE(cache.next_retry(), now);

    // The network works again: drawn at its next turn, at most 8 s later.
    raster.failures[a->id] = 0;
    int frames = 0;
    while (frame(now, {a}).second == 0 && frames < 9 * 60) {
        raster.finish();
        now += dt;
        ++frames;
    }
    EXPECT_LT(frames, 9 * 60);
    EXPECT_EQ(cache.pending(), 0);
    EXPECT_LT(cache.next_retry(), 0);
}

TEST_F(Cache, AfterAFailureEverySizeWaitsForThePicturesTurnAndASuccessStartsAgain) {
    raster.failures[a->id] = 1;  // answered at once, as a rasteriser may
    frame(0, {a});
    EXPECT_EQ(cache.pending(), 1);
    EXPECT_EQ(cache.next_retry(), 0.5);
    // The same picture at another size waits too: nothing asked until the turn.
    cache.texture(*a, 20, 20);
    EXPECT_EQ(raster.asks[a->id], 1);
    EXPECT_EQ(cache.pending(), 2);
    EXPECT_EQ(frame(0.4, {a}), std::pair(false, 0));
    EXPECT_EQ(frame(0.5, {a}), std::pair(true, 1));
    EXPECT_NE(cache.texture(*a, 20, 20), nullptr);
    EXPECT_EQ(cache.pending(), 0);
    // A later failure waits the first wait again, not the next.
    cache.set_scale(2);
    raster.failures[a->id] = 1;
    frame(10, {a});
    EXPECT_EQ(cache.next_retry(), 10.5);
}

TEST_F(Cache, APictureThePageCannotDrawIsNeverAskedAgain) {
    struct Broken : FakeRasteriser {
        bool take(Arrival& a) override {
            if (!FakeRasteriser::take(a)) return false;
            a.outcome = Outcome::Broken;
            a.error = "pictures/a.svg: not a picture the browser can draw";
            return true;
        }
    } broken;
    broken.later = true;
    TextureCache c{v.renderer, broken};
    std::vector<std::string> errors;
    ASSERT_TRUE(c.check(table, errors));
    c.texture(*a, 10, 10);
    broken.finish();
    EXPECT_TRUE(c.receive(0));  // due again: the frame without it is the whole one
    for (double t = 0; t < 30; t += 0.25) {
        c.receive(t);
        EXPECT_EQ(c.texture(*a, 10, 10), nullptr);
    }
    EXPECT_EQ(broken.asks[a->id], 1);
    EXPECT_EQ(c.pending(), 0);
    EXPECT_LT(c.next_retry(), 0);
}

}  // namespace
}  // namespace tatami
#endif
