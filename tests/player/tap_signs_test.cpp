// Every place a hint sends the player to tap can be seen to take a tap. Each hint's solution is
// played from a record it applies in, and before each of its taps the screen is drawn as the
// player sees it then (librsvg, at the canvas's own size, the looks and glints of that state
// included): the pixels under the tapped control's rectangle must hold a drawn thing, not the one
// flat paint of a wall, the sky or a mat. A thing is there when enough of the pixels (the
// rectangle's border grown in, so an outline just around it counts) stand off the rectangle's
// middle colour, or when the rectangle is one patch of a colour the band around it lacks (a dark
// hole in a board, a cushion in the closet).
#ifdef TATAMI_HAVE_WINDOW
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "navigation/hotspot_table.h"
#include "navigation/move_manager.h"
#include "platform/dummy_video.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/svg_rasteriser.h"
#include "platform/sdl/texture_cache.h"
#include "player/hint_data.h"
#include "player/hint_manager.h"
#include "support/test_game.h"

namespace tatami {
namespace {

constexpr int kOff = 40;               // a channel this far off the middle colour stands off it (of 255)
constexpr int kGrow = 3;               // the rectangle's border grown by this much for the pixels off
constexpr float kMinOffShare = 0.01f;  // of the grown rectangle's pixels
constexpr int kMinOff = 64;            // and at least this many
constexpr int kBand = 24;              // the band around the rectangle its colours are held against
constexpr float kMinApart = 0.5f;      // share of the rectangle's colours the band does not hold

// What the pixels under one tap rectangle hold.
struct Under {
    int off = 0;      // pixels (of the rectangle grown by kGrow) that stand off its middle colour
    float share = 0;  // the same, as a share of the grown rectangle
    float apart = 0;  // how far its colours are from the band's: 0 the same mix, 1 none shared
    bool drawn() const { return (off >= kMinOff && share >= kMinOffShare) || apart >= kMinApart; }
};

std::string said(const Under& u) {
    char b[160];
    std::snprintf(b, sizeof b,
                  "%d pixels off its middle colour (%.1f %%), %.0f %% of its colours apart from "
                  "the band around it",
                  u.off, 100 * u.share, 100 * u.apart);
    return b;
}

// The screen as the window draws it, off screen at the canvas's size (one pixel a unit).
struct Screen {
    test::DummyVideo v{kCanvasW, kCanvasH};
    SvgRasteriser svg;
    TextureCache cache{v.renderer, svg};
    SceneDrawer drawer{v.renderer, cache};
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(kCanvasW * kCanvasH);

    bool draw(Engine& e) {
        std::vector<std::string> errors;
        cache.check(e.pictures(), errors);
        cache.set_scale(1);
        cache.set_budget(std::size_t{256} << 20);  // every view stays drawn: the hints come back to them
        cache.next_frame();
        drawer.draw(e, false);
        SDL_RenderSetLogicalSize(v.renderer, 0, 0);
        int r = SDL_RenderReadPixels(v.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kCanvasW * 4);
        SDL_RenderSetLogicalSize(v.renderer, kCanvasW, kCanvasH);
        return r == 0 && errors.empty();
    }

    struct Span {
        int x0, y0, x1, y1;  // pixels, x1 and y1 excluded
    };
    // A canvas rectangle (centre and size, origin at the canvas centre, y up) in pixels.
    static Span span(float cx, float cy, float w, float h) {
        return {std::max(0, static_cast<int>(cx - w / 2 + kCanvasW / 2.0f)),
                std::max(0, static_cast<int>(kCanvasH / 2.0f - (cy + h / 2))),
                std::min(kCanvasW, static_cast<int>(cx + w / 2 + kCanvasW / 2.0f)),
                std::min(kCanvasH, static_cast<int>(kCanvasH / 2.0f - (cy - h / 2)))};
    }

    Under under(const Span& r) const {
        Under u;
        if (r.x1 <= r.x0 || r.y1 <= r.y0) return u;
        // the middle colour, channel by channel (counted, not sorted: a debug build stays quick)
        const std::uint32_t* p = px.data();
        int count[3][256] = {};
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                std::uint32_t v = p[y * kCanvasW + x];
                ++count[0][(v >> 16) & 255], ++count[1][(v >> 8) & 255], ++count[2][v & 255];
            }
        const int half = (r.x1 - r.x0) * (r.y1 - r.y0) / 2;
        int mid[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c)
            for (int sum = 0; mid[c] < 255 && (sum += count[c][mid[c]]) <= half;) ++mid[c];
        int grown = 0;
        for (int y = std::max(0, r.y0 - kGrow); y < std::min(kCanvasH, r.y1 + kGrow); ++y)
            for (int x = std::max(0, r.x0 - kGrow); x < std::min(kCanvasW, r.x1 + kGrow); ++x) {
                std::uint32_t v = p[y * kCanvasW + x];
                int d = std::max({std::abs(static_cast<int>((v >> 16) & 255) - mid[0]),
                                  std::abs(static_cast<int>((v >> 8) & 255) - mid[1]),
                                  std::abs(static_cast<int>(v & 255) - mid[2])});
                ++grown;
                u.off += d > kOff;
            }
        u.share = static_cast<float>(u.off) / static_cast<float>(grown);
        // its colours (8 levels a channel) against the band's
        std::vector<float> in(512), band(512);
        float nin = 0, nband = 0;
        for (int y = std::max(0, r.y0 - kBand); y < std::min(kCanvasH, r.y1 + kBand); ++y)
            for (int x = std::max(0, r.x0 - kBand); x < std::min(kCanvasW, r.x1 + kBand); ++x) {
                std::uint32_t v = p[y * kCanvasW + x];
                int bin = static_cast<int>(((v >> 21) & 7) * 64 + ((v >> 13) & 7) * 8 + ((v >> 5) & 7));
                bool inside = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                (inside ? in : band)[bin] += 1;
                (inside ? nin : nband) += 1;
            }
        if (nband > 0)
            for (int b = 0; b < 512; ++b) u.apart += std::max(0.0f, in[b] / nin - band[b] / nband);
        return u;
    }

    // The screen with the rectangle marked, for the one who mends the art.
    std::string save(const Span& r, const std::string& name) {
        namespace fs = std::filesystem;
        fs::path dir = fs::path(testing::TempDir()) / "tap_signs";
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::vector<std::uint32_t> copy = px;
        for (int x = r.x0; x < r.x1; ++x)
            for (int y : {r.y0, std::max(r.y0, r.y1 - 1)}) copy[y * kCanvasW + x] = 0xffff00ff;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x : {r.x0, std::max(r.x0, r.x1 - 1)}) copy[y * kCanvasW + x] = 0xffff00ff;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), kCanvasW, kCanvasH, 32, kCanvasW * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
        std::string file = (dir / (name + ".bmp")).string();
        if (!s || SDL_SaveBMP(s, file.c_str()) != 0)
            file = "(not saved: " + std::string(SDL_GetError()) + ")";
        if (s) SDL_FreeSurface(s);
        return file;
    }
};

constexpr const char* kDt = "dt 0.015625\n";  // frames of 1/64 s, as the whole-game replay

bool on_wall(const std::string& v) {
    return v == "WALL_FRONT" || v == "WALL_RIGHT" || v == "WALL_BACK" || v == "WALL_LEFT";
}
bool flag_is(Engine& e, const std::string& f, int v) {
    const std::int32_t* p = HintManager::resolve_flag(e, f);
    return p && *p == v;
}
// needs 1 and unless 0, whatever the step's own flags say
bool needs_hold(Engine& e, const player::Hint& h) {
    for (const std::string& f : h.needs)
        if (!flag_is(e, f, 1)) return false;
    for (const std::string& f : h.unless)
        if (!flag_is(e, f, 0)) return false;
    return true;
}
bool applies(Engine& e, const player::Hint& h) {
    return needs_hold(e, h) && (h.done.empty() || flag_is(e, h.done, 0));
}

// A record of the game as the store holds it, which hints apply in it and whose steps are still to
// do in it (done and unless 0, whatever the needs).
struct Record {
    Entries entries;
    std::vector<bool> applies, todo;
};

// What one tap of a hint's solution landed on.
struct Seen {
    std::string hint, target, view;
    Screen::Span span;
    Under under;
    std::string picture;  // the screen saved, where nothing is drawn there
};

// Moves a control after each load of the game scene (a planted fault).
using Edit = std::function<void(Engine&)>;

class TapSigns : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        screen_ = new Screen;
        game_ = new test::TestGame;
        std::vector<LoadIssue> issues;
        read_ok_ = player::read_hints(test::game_data(), hints_, issues);
        walk_hints_path();
    }
    static void TearDownTestSuite() {
        delete game_;
        delete screen_;
    }

    // The records a player passes who takes the first hint that applies every time, from New game
    // to the ending, each when that hint is asked for, back on the front wall.
    static void walk_hints_path() {
        test::TestGame& g = *game_;
        g.store->delete_all();
        if (!g.replay(std::string(kDt) + "load GameScene\nframes 2\n").ok()) {
            problems_ += "the game scene: " + g.output;
            return;
        }
        for (int step = 0; step < 60; ++step) {
            auto& mm = g.manager<MoveManager>("MoveManager");
            auto& hm = g.manager<HintManager>("HintManager");
            for (int i = 0; i < 12 && !on_wall(mm.wallNo); ++i)
                g.replay(std::string(kDt) + "tap BackArrow\nwait 1.2\n");
            for (int i = 0; i < 4 && mm.wallNo != "WALL_FRONT"; ++i)
                g.replay(std::string(kDt) + "tap TurnRight\n");
            g.replay(std::string(kDt) + "frames 1\n");
            int i = hm.current();
            if (i < 0) break;
            Record r{g.store->entries(), {}, {}};
            for (const player::Hint& each : hints_.hints) {
                r.applies.push_back(applies(*g.engine, each));
                bool todo = each.done.empty() || flag_is(*g.engine, each.done, 0);
                for (const std::string& f : each.unless) todo &= flag_is(*g.engine, f, 0);
                r.todo.push_back(todo);
            }
            path_.push_back(std::move(r));
            const player::Hint& h = hm.hints()[i];
            std::string script = kDt;
            for (const std::string& line : h.solution) script += line + "\n";
            if (!g.replay(script).ok()) {
                problems_ += h.id + "'s solution on the hints' path: " + g.output;
                return;
            }
            if (h.ending) return;
        }
        problems_ += "the hints' path does not reach the ending\n";
    }

    // Each hint's solution (those `only` names, or all) played from a record it applies in: the
    // first of the hints' path where it does; for a hint that path never offers (an order of play
    // of its own: the stool left in the chair box, the top found before the closet's screw is
    // out), the last record of the path where its step is still to do, with its needs raised.
    // Before the first tap on each control, what it lands on.
    // Loads the game scene on the record hint i applies in (see play()); false, said in problems_,
    // when there is none.
    static bool enter(std::size_t i, const Edit& edit) {
        test::TestGame& g = *game_;
        const player::Hint& h = hints_.hints[i];
        g.output.clear();
        const Record* from = nullptr;
        std::vector<std::string> raise;
        for (const Record& r : path_)
            if (!from && r.applies[i]) from = &r;
        if (!from) {
            for (const Record& r : path_)
                if (r.todo[i]) from = &r;
            raise = h.needs;
        }
        bool ok = from != nullptr;
        if (ok) {
            g.store->delete_all();
            for (const auto& [k, v] : from->entries) g.store->set(k, v);
            std::string setup = std::string(kDt) + "load GameScene\nframes 1\n";
            for (const std::string& f : raise) setup += "set " + f + " 1\n";
            ok = g.replay(setup + "frames 2\n").ok();
        }
        if (ok && edit) edit(*g.engine);
        if (ok && applies(*g.engine, h)) return true;
        problems_ += h.id + ": no record of the hints' path it applies in " + g.output + "\n";
        return false;
    }

    // What the control lands on, the screen as it is now.
    static Seen seen_now(const std::string& hint, SceneObject& o) {
        test::TestGame& g = *game_;
        if (!screen_->draw(*g.engine)) problems_ += hint + ": the screen could not be drawn\n";
        Vec3 c = g.engine->control_centre(o);
        Screen::Span sp = Screen::span(c.x, c.y, o.control->rect.w, o.control->rect.h);
        Seen s{hint, o.name, g.manager<MoveManager>("MoveManager").wallNo, sp, screen_->under(sp), ""};
        if (!s.under.drawn()) s.picture = screen_->save(sp, hint + "." + o.name);
        return s;
    }

    static std::vector<Seen> play(const std::set<std::string>& only = {}, const Edit& edit = {}) {
        test::TestGame& g = *game_;
        std::vector<Seen> seen;
        for (std::size_t i = 0; i < hints_.hints.size(); ++i) {
            const player::Hint& h = hints_.hints[i];
            if (!only.empty() && !only.count(h.id)) continue;
            if (!enter(i, edit)) continue;
            std::set<std::string> checked;
            for (const std::string& line : h.solution) {
                if (line.rfind("tap ", 0) == 0 && checked.insert(line.substr(4)).second) {
                    SceneObject* o = g.engine->find(line.substr(4));
                    if (o && o->control && o->visible()) seen.push_back(seen_now(h.id, *o));
                }
                g.output.clear();
                if (!g.replay(std::string(kDt) + line + "\n").ok()) {
                    problems_ += h.id + ": " + line + ": " + g.output + "\n";
                    break;
                }
            }
        }
        return seen;
    }

    // What a control of `view` lands on in a record, the view on screen.
    static Seen look_at(const Record& r, const std::string& view, const std::string& control) {
        test::TestGame& g = *game_;
        g.output.clear();
        g.store->delete_all();
        for (const auto& [k, v] : r.entries) g.store->set(k, v);
        Seen s{"", control, view, {}, {}, ""};
        if (!g.replay(std::string(kDt) + "load GameScene\nframes 1\nset MoveManager.wallNo \"" + view +
                      "\"\ncall MoveManager.Display\nframes 2\nexpect visible " + control + " true\n")
                 .ok()) {
            problems_ += control + " on " + view + ": " + g.output;
            return s;
        }
        SceneObject* o = g.engine->find(control);
        if (!screen_->draw(*g.engine)) problems_ += view + ": the screen could not be drawn\n";
        Vec3 c = g.engine->control_centre(*o);
        s.span = Screen::span(c.x, c.y, o->control->rect.w, o->control->rect.h);
        s.under = screen_->under(s.span);
        if (!s.under.drawn()) s.picture = screen_->save(s.span, "clue." + control);
        return s;
    }

    static std::string bare(const std::vector<Seen>& seen) {
        std::string out;
        for (const Seen& s : seen)
            if (!s.under.drawn())
                out += "hint \"" + s.hint + "\" sends the player to tap " + s.target + " on \"" + s.view +
                       "\", where nothing is drawn: " + said(s.under) + "; the screen: " + s.picture + "\n";
        return out;
    }

    static Screen* screen_;
    static test::TestGame* game_;
    static player::HintData hints_;
    static bool read_ok_;
    static std::vector<Record> path_;
    static std::string problems_;
};
Screen* TapSigns::screen_ = nullptr;
test::TestGame* TapSigns::game_ = nullptr;
player::HintData TapSigns::hints_;
bool TapSigns::read_ok_ = false;
std::vector<Record> TapSigns::path_;
std::string TapSigns::problems_;

// The table of every tap of every hint's solution, each in the state its hint applies in: every
// control a solution taps is checked, and each lands on something drawn.
TEST_F(TapSigns, EveryTapOfEveryHintLandsOnSomethingDrawn) {
    ASSERT_TRUE(screen_->v.ok());
    ASSERT_TRUE(read_ok_);
    std::vector<Seen> seen = play();
    EXPECT_EQ(problems_, "");
    problems_.clear();
    std::set<std::string> tapped, checked;
    for (const player::Hint& h : hints_.hints)
        for (const std::string& line : h.solution)
            if (line.rfind("tap ", 0) == 0) tapped.insert(line.substr(4));
    for (const Seen& s : seen) checked.insert(s.target);
    for (const std::string& t : tapped)
        EXPECT_TRUE(checked.count(t)) << t << " is tapped by a hint but never checked";
    EXPECT_GE(checked.size(), 180u);  // the controls the hints send the player to
    RecordProperty("controls", static_cast<int>(checked.size()));
    RecordProperty("taps", static_cast<int>(seen.size()));
    EXPECT_EQ(bare(seen), "");
}

// The views a hint's layers name besides its place (the clue it sends the player to read: the go
// board for the painting, the lit paper lamp for the money chest) are entered by a control that
// lands on something drawn, in the state the hint applies in: each control of a hotspot that opens
// the view, seen from the view it lies on, and at least one of them takes the tap then.
TEST_F(TapSigns, TheWaysIntoTheViewsAHintNamesLandOnSomethingDrawn) {
    ASSERT_FALSE(path_.empty());
    test::TestGame& g = *game_;
    // the controls of each view's hotspots, by the view they open
    std::map<std::string, std::vector<std::string>> ways;
    std::vector<const SceneObject*> todo(g.engine->roots().begin(), g.engine->roots().end());
    std::map<std::string, std::vector<std::string>> controls;  // "MoveManager.Op" -> control names
    while (!todo.empty()) {
        const SceneObject* o = todo.back();
        todo.pop_back();
        if (o->control)
            for (const Binding& b : o->control->bindings) controls[b.label].push_back(o->name);
        todo.insert(todo.end(), o->children.begin(), o->children.end());
    }
    for (const navigation::HotspotTarget& t : navigation::hotspot_targets())
        for (std::string_view v : {t.view, t.open_view})
            if (!v.empty())
                for (const std::string& c : controls["MoveManager." + std::string(t.op)])
                    ways[std::string(v)].push_back(c);
    std::vector<Seen> seen;
    int named = 0;
    for (std::size_t i = 0; i < hints_.hints.size(); ++i) {
        const player::Hint& h = hints_.hints[i];
        for (const std::string& view : h.names) {
            ++named;
            int taking = 0;
            for (const std::string& name : ways[view]) {
                if (!enter(i, {})) break;
                SceneObject* o = g.engine->find(name);
                const SceneObject* cell = o;
                while (cell && cell->parent && cell->parent->name != "move") cell = cell->parent;
                if (!o || !cell || !cell->parent) continue;
                g.replay(std::string(kDt) + "set MoveManager.wallNo \"" + cell->name +
                         "\"\ncall MoveManager.Display\nframes 2\n");
                Vec3 c = g.engine->control_centre(*o);
                if (!o->visible() || g.engine->hit_test(c.x, c.y) != o) continue;  // not a way in now
                ++taking;
                seen.push_back(seen_now(h.id, *o));
            }
            EXPECT_GT(taking, 0) << "hint \"" << h.id << "\" names \"" << view
                                 << "\", but no control that opens it takes a tap where the hint applies";
        }
    }
    EXPECT_EQ(problems_, "");
    problems_.clear();
    EXPECT_GE(named, 15);
    RecordProperty("named", named);
    RecordProperty("ways", static_cast<int>(seen.size()));
    EXPECT_EQ(bare(seen), "");
}

// The controls that keep a clue readable once its lock has made the way to it inert land on
// something drawn too, at the end of the hints' path (every lock open): the alcove's clues over
// the alcove of the right wall.
TEST_F(TapSigns, TheCluesOpenersLandOnSomethingDrawn) {
    ASSERT_FALSE(path_.empty());
    struct Clue {
        const char* view;
        const char* control;
    } clues[] = {{"WALL_RIGHT", "AlcoveClues_Open"}};
    for (const Clue& c : clues) {
        Seen s = look_at(path_.back(), c.view, c.control);
        EXPECT_EQ(problems_, "");
        problems_.clear();
        EXPECT_TRUE(s.under.drawn()) << c.control << " on " << c.view << ": " << said(s.under) << "; "
                                     << s.picture;
    }
}

// A control moved onto bare paint is found: the candles' hotspot on the plaster of the left wall,
// the garden's left path up in the night sky, the stool's place away from its glint, low on the
// plaster where the evening light crosses it.
TEST_F(TapSigns, AControlOnBarePaintIsFound) {
    struct Case {
        const char* hint;
        const char* control;
        float x, y;  // where its tap rectangle is put on the canvas while its view is on screen
        const char* expect;
    } cases[] = {
        {"candles", "AACandle_Spot", -235, 260,
         "hint \"candles\" sends the player to tap AACandle_Spot on \"WALL_LEFT\""},
        {"round_shelf", "AANiwa1_Spot", -200, 330,
         "hint \"round_shelf\" sends the player to tap AANiwa1_Spot on \"NIWA\""},
        {"stool", "Use_Isu", -245, 125, "hint \"stool\" sends the player to tap Use_Isu on \"WALL_LEFT\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Edit move = [&](Engine& e) {
            SceneObject* o = e.find(c.control);
            ASSERT_TRUE(o && o->control);
            const SceneObject* cell = o;
            while (cell->parent && cell->parent->name != "move") cell = cell->parent;
            // the front wall is on screen after the load: where a view's middle is drawn
            Vec3 at = e.control_centre(*o), middle = cell->world_pos(),
                 shown = e.find("WALL_FRONT")->world_pos();
            o->control->rect.x += middle.x + c.x - shown.x - at.x;
            o->control->rect.y += middle.y + c.y - shown.y - at.y;
        };
        std::string found = bare(play({c.hint}, move));
        EXPECT_EQ(problems_, "");
        problems_.clear();
        EXPECT_NE(found.find(c.expect), std::string::npos) << found;
    }
}

}  // namespace
}  // namespace tatami
#endif
