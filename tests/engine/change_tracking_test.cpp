// What the engine remembers between frames: the revision that tells the window whether anything
// drawn changed, the draw list kept while nothing did, and the list of tappable controls behind the
// hit test. Every replay of the suite is played with a check after each of its frames: a frame that
// leaves the revision alone draws exactly what the one before drew, and the hit test gives the
// same answer as a walk of the whole tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "support/test_game.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;

// One visible object as the old walk of the tree saw it: canvas centre and the clip above it.
struct Seen {
    const SceneObject* obj;
    float x, y;
    bool clipped;
    Rect clip;
};

Rect meet(const Rect& a, const Rect& b) {
    float l = std::max(a.x - a.w / 2, b.x - b.w / 2), r = std::min(a.x + a.w / 2, b.x + b.w / 2);
    float d = std::max(a.y - a.h / 2, b.y - b.h / 2), u = std::min(a.y + a.h / 2, b.y + b.h / 2);
    if (r < l) r = l;
    if (u < d) u = d;
    return {(l + r) / 2, (d + u) / 2, r - l, u - d};
}

void walk(const SceneObject* o, float px, float py, bool clipped, Rect clip, std::vector<Seen>& out) {
    if (!o->shown) return;
    float x = px + o->pos.x, y = py + o->pos.y;
    out.push_back({o, x, y, clipped, clip});
    if (o->has_clip) {
        Rect mine{x + o->clip.x, y + o->clip.y, o->clip.w, o->clip.h};
        clip = clipped ? meet(clip, mine) : mine;
        clipped = true;
    }
    for (const SceneObject* c : o->children) walk(c, x, y, clipped, clip, out);
}

std::vector<Seen> seen(const Engine& e) {
    std::vector<Seen> out;
    for (bool top : {false, true})
        for (const SceneObject* r : e.roots())
            if (r->on_top == top) walk(r, 0, 0, false, Rect{}, out);
    return out;
}

// The front-most visible control whose hit test accepts the point and which lies in its clip.
const SceneObject* reference_hit(const std::vector<Seen>& s, float x, float y) {
    const SceneObject* best = nullptr;
    for (const Seen& v : s) {
        if (!v.obj->control) continue;
        if (v.clipped && !v.clip.contains(x, y)) continue;
        if (v.obj->control->hit(x - v.x, y - v.y)) best = v.obj;
    }
    return best;
}

float drawn(float a) {
    return std::clamp(a, 0.0f, 1.0f);
}

// Everything the drawer reads, image by image.
using Drawn = std::tuple<const SceneObject*, float, float, bool, float, float, float, float, const Picture*,
                         float, float, float, float, float, float>;
std::vector<Drawn> picture_of(const std::vector<Seen>& s) {
    std::vector<Drawn> out;
    for (const Seen& v : s) {
        const SceneObject* o = v.obj;
        if (!o->has_image || !o->image.picture) continue;
        const Color& c = o->image.color;
        out.emplace_back(o, v.x, v.y, v.clipped, v.clip.x, v.clip.y, v.clip.w, v.clip.h, o->image.picture,
                         drawn(c.r), drawn(c.g), drawn(c.b), drawn(c.a), o->image.w, o->image.h);
    }
    return out;
}

struct Checker {
    Engine& e;
    std::string file;
    std::uint64_t rev = ~std::uint64_t{0};
    std::vector<Drawn> last;
    int frames = 0, taps_checked = 0;

    void operator()() {
        ++frames;
        std::vector<Seen> s = seen(e);
        std::vector<Drawn> now = picture_of(s);
        if (e.revision() == rev && now != last) {
            ADD_FAILURE() << file << ": frame " << e.frame_count()
                          << " drew something else without a change counted";
        }
        rev = e.revision();
        last = now;

        const std::vector<DrawItem>& list = e.draw_list();
        bool same = list.size() == now.size();
        for (std::size_t i = 0; same && i < list.size(); ++i)
            same = list[i].obj == std::get<0>(now[i]) && list[i].x == std::get<1>(now[i]) &&
                   list[i].y == std::get<2>(now[i]);
        if (!same) ADD_FAILURE() << file << ": frame " << e.frame_count() << ": the draw list is stale";

        // Taps at the centre of every control on screen and on a coarse grid of the canvas.
        std::vector<std::pair<float, float>> points;
        for (const Seen& v : s)
            if (v.obj->control) {
                const Rect& r = v.obj->control->rect;
                float cx = v.x + r.x, cy = v.y + r.y;
                if (!v.clipped || v.clip.contains(cx, cy)) points.emplace_back(cx, cy);
            }
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 10; ++j) points.emplace_back(-300.0f + 120.0f * i, -590.0f + 131.0f * j);
        for (auto [x, y] : points) {
            ++taps_checked;
            const SceneObject* want = reference_hit(s, x, y);
            if (e.hit_test(x, y) != want) {
                ADD_FAILURE() << file << ": frame " << e.frame_count() << ": a tap at (" << x << ", " << y
                              << ") reaches " << (e.hit_test(x, y) ? e.hit_test(x, y)->name : "nothing")
                              << ", the tree says " << (want ? want->name : "nothing");
                return;
            }
        }
    }
};

TEST(ChangeTracking, EveryReplayDrawsAndTapsAsTheTreeSays) {
    fs::path tests = fs::path(TATAMI_TEST_DATA).parent_path();
    std::vector<fs::path> files;
    for (const auto& f : fs::recursive_directory_iterator(tests))
        if (f.path().extension() == ".replay") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 10u);
    for (const fs::path& f : files) {
        test::TestGame g;
        std::ostringstream out;
        Replay r(*g.engine, g.audio, g.browser, g.ads, out);
        Checker check{*g.engine, f.filename().string(), ~std::uint64_t{0}, {}, 0, 0};
        r.frame = [&](float dt) {
            g.host.step(dt);
            check();
        };
        ReplayResult res = r.run_file(f.string());
        EXPECT_EQ(res.failed, 0) << f << "\n" << out.str();
        EXPECT_GT(check.frames, 0) << f;
    }
}

// A frame that changes nothing says so; a tap, a timed call and a running fade do not.
TEST(ChangeTracking, StillOnlyWhenNothingHappens) {
    test::TestGame g;
    g.load("GameScene");
    g.frames(2);
    EXPECT_TRUE(g.engine->still());
    std::uint64_t rev = g.engine->revision();
    g.frames(1);
    EXPECT_TRUE(g.engine->still());
    EXPECT_EQ(g.engine->revision(), rev);

    ASSERT_TRUE(g.replay("tap 300 0\n").ok());  // whatever it reaches, a tap is a change
    EXPECT_FALSE(g.engine->still());
    g.frames(1);
    // Setting a state to the value it has changes nothing.
    SceneObject* o = g.engine->find("LeftRightBack");
    ASSERT_TRUE(o);
    rev = g.engine->revision();
    o->set_pos(o->pos.x, o->pos.y, o->pos.z);
    o->set_shown(o->shown);
    o->set_alpha(o->image.color.a);
    EXPECT_EQ(g.engine->revision(), rev);
    o->set_pos(o->pos.x + 1, o->pos.y, o->pos.z);
    EXPECT_NE(g.engine->revision(), rev);
}

// The title's loading screen waits for a timed call: still, with the call's time known. Skipping to
// it runs the call on time, and the fade-in that follows is not still until the wall is gone.
TEST(ChangeTracking, TitleWaitsForItsCallsAndFades) {
    test::TestGame g;
    g.load("TitleScene");
    g.frames(2);
    ASSERT_TRUE(g.engine->still());
    double wait = g.engine->next_call_in();
    EXPECT_NEAR(wait, 5.0 - 1.0 / 60.0, 1e-3);  // scheduled in the first frame's start
    g.engine->pass_idle(wait);
    g.frames(1);  // the loading screen goes, the fade-in wall comes
    EXPECT_FALSE(g.engine->still());
    SceneObject* wall = g.engine->find("Fadeinwall");
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->shown);
    for (int i = 0; i < 60; ++i) {
        g.frames(1);
        EXPECT_FALSE(g.engine->still()) << "the fade runs, frame " << i;
    }
    g.frames(120);
    EXPECT_FALSE(wall->shown);
    g.frames(1);
    EXPECT_TRUE(g.engine->still());
}

}  // namespace
}  // namespace tatami
