// Lock opening row by row, the fade and door chains and the ending through frames of fixed
// length, the book, the music toggle and the store page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "inventory/item_manager.h"
#include "navigation/atlas.h"
#include "navigation/move_manager.h"
#include "puzzles/button_pass_manager.h"
#include "support/room_fixture.h"

namespace tatami {
namespace {

// 1/64 s frames: every time below is then exact. A 0.02 s fade step fires on the second frame
// after the one that scheduled it.
constexpr float kDt = 1.0f / 64.0f;
// One frame is 0.015625 s and falls short of 0.02 s; two are 0.03125 s and reach it. The frame
// counts in the tests below are worked out from kDt in the same way, so a different frame length
// means working them all out again.
constexpr int kFramesPerFadeStep = 2;

// Loads the scene before each test; a test calls load() again to come back to the game as a
// continuing player. The members stay public because record_fade, a free function, reads them.
struct Sequences : test::RoomFixture {
    void SetUp() override { load(); }
    // Hides the base's load, so the base has to be named here; it keeps a reload on the same frame
    // length as the first load.
    void load() { RoomFixture::load(kDt); }
    // The name must belong to the current scene: find gives nullptr for an absent object, and this
    // dereferences the result.
    SceneObject& obj(const char* name) { return *g.engine->find(name); }
    // Index of the picture on `o` in `list`, -1 for none.
    static int entry(const SceneObject& o, const PictureList& list) {
        // Pictures are compared by pointer, and the first match wins if a list holds one picture
        // twice.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == o.image.picture) return static_cast<int>(i);
        return -1;
    }
    // Reading empties the record, so a call reports the clips played since the call before it.
    // Called as a bare statement it just throws away what came earlier.
    std::vector<std::string> sounds() {
        std::vector<std::string> s;
        for (const Clip* c : g.audio.played) s.push_back(c->name);
        g.audio.played.clear();
        return s;
    }
};

// --- lock opening ---

struct LockRow {
    // Serves both as the suffix of the operation's name and as the index into mm->topen.
    int lock;
    int signal;                                               // -1: not read
    std::function<void(MoveManager&, ItemManager&)> further;  // makes the further conditions hold
    // Runs after further, so undoing one condition is enough: lock 12 gets both totte_In and
    // totte2_In and loses the second.
    std::function<void(MoveManager&, ItemManager&)> lacking;  // then takes one away; nullptr: none
    // Both the name wallNo takes at once and the cell the picture moves to later.
    const char* view;
};

const std::vector<LockRow> kLockRows{
    {1, 1, nullptr, nullptr, "SYUZIPASSOPEN"},
    {2, 6, nullptr, nullptr, "EPASSOPEN"},
    {3, 5, [](MoveManager&, ItemManager& i) { i.haveItem[2] = 1; },
     [](MoveManager&, ItemManager& i) { i.haveItem[2] = 2; }, "SENSUPASSOPEN"},
    {4, 1, [](MoveManager&, ItemManager& i) { i.haveItem[1] = 1; },
     [](MoveManager&, ItemManager& i) { i.haveItem[1] = 0; }, "KENPASSOPEN"},
    {5, 1, nullptr, nullptr, "TURUPASSOPEN"},
    {6, 1, [](MoveManager&, ItemManager& i) { i.nezi_In = 1; },
     [](MoveManager&, ItemManager& i) { i.nezi_In = 0; }, "ZABUTONPASSOPEN"},
    {7, 1, [](MoveManager&, ItemManager& i) { i.fire_In = 1; },
     [](MoveManager&, ItemManager& i) { i.fire_In = 0; }, "SENRYOPASSOPEN"},
    {8, 1, [](MoveManager& m, ItemManager&) { m.topen[6] = 1; },
     [](MoveManager& m, ItemManager&) { m.topen[6] = 0; }, "SUSIPASSOPEN"},
    {9, 4, [](MoveManager&, ItemManager& i) { i.nezi2_In = 1; },
     [](MoveManager&, ItemManager& i) { i.nezi2_In = 0; }, "WALL_LEFT"},
    {10, 1, nullptr, nullptr, "TOUROUPASSOPEN"},
    {11, 1, [](MoveManager&, ItemManager& i) { i.isu_In = 1; },
     [](MoveManager&, ItemManager& i) { i.isu_In = 0; }, "SAKAZUKIPASSOPEN"},
    {12, 6, [](MoveManager&, ItemManager& i) { i.totte_In = i.totte2_In = 1; },
     [](MoveManager&, ItemManager& i) { i.totte2_In = 0; }, "ZENIPASSOPEN"},
    {13, 1, nullptr, nullptr, "TYOTINPASSOPEN"},
    {14, 6, [](MoveManager&, ItemManager& i) { i.yogore_In = 1; },
     [](MoveManager&, ItemManager& i) { i.yogore_In = 0; }, "TUKIPASSOPEN"},
    {15, -1,
     [](MoveManager&, ItemManager& i) {
         // The order that opens lock 15, which has no signal to wait for.
         i.Kokesi_In = {3, 1, 2};
     },
     [](MoveManager&, ItemManager& i) {
         // The same three values in another order, so a check that they are merely all present
         // would not pass.
         i.Kokesi_In = {3, 2, 1};
     },
     "KOKESIPASSOPEN"},
    {16, 1, [](MoveManager& m, ItemManager&) { m.huneOk_In = 1; },
     [](MoveManager& m, ItemManager&) { m.huneOk_In = 0; }, "DENKIPASSOPEN"},
    {17, 6, nullptr, nullptr, "MUKOU"},
};

// Tries each lock with a wrong signal, already open, short of a condition and at last ready to
// open. All rows share one loaded scene, so each of these stages begins with fresh().
TEST_F(Sequences, EveryLockOpensOnlyFromItsSignalAndProgress) {
    // A row dropped from the table would otherwise just leave its lock untested.
    ASSERT_EQ(kLockRows.size(), 17u);
    for (const LockRow& r : kLockRows) {
        SCOPED_TRACE("lock " + std::to_string(r.lock));
        std::string op = "AButton_Pass_Open" + std::to_string(r.lock);
        // Order matters: the row's conditions go in after the resets, which would wipe them, and
        // the sounds are emptied last so that nothing played while setting up is counted.
        auto fresh = [&] {
            mm->All();
            im->All();
            im->Kokesi_In = {0, 0, 0};
            go("DESK");
            if (r.further) r.further(*mm, *im);
            // Lock 15 gets 7, a signal no row asks for. A successful opening must clear it to 0
            // all the same.
            bp->buttonNo = r.signal < 0 ? 7 : r.signal;
            sounds();
        };
        // Twenty frames are 0.3125 s, well past the twelfth frame on which a successful opening
        // moves the picture, so a late move would show up here.
        auto unchanged = [&](int signal) {
            EXPECT_EQ(mm->wallNo, "DESK");
            EXPECT_EQ(bp->buttonNo, signal);
            EXPECT_TRUE(sounds().empty());
            g.frames(20, kDt);
            EXPECT_EQ(move_pos(), cell_pos("DESK"));
        };
        // a value left by another puzzle
        if (r.signal >= 0) {
            fresh();
            // Never the signal the lock wants: lock 1 wants 1 and gets 6, lock 2 wants 6 and gets
            // 1. Both values are right for some other lock.
            bp->buttonNo = r.signal == 1 ? 6 : 1;
            run(op);
            unchanged(bp->buttonNo);
            EXPECT_EQ(mm->topen[r.lock], 0);
        }
        // the lock is open already
        fresh();
        mm->topen[r.lock] = 1;
        // Reused for the missing condition below, since fresh() sets the same signal again.
        int kept = bp->buttonNo;
        run(op);
        unchanged(kept);
        // a further condition is missing: the signal waits for it
        if (r.lacking) {
            fresh();
            r.lacking(*mm, *im);
            run(op);
            unchanged(kept);
            EXPECT_EQ(mm->topen[r.lock], 0);
            // No fresh() in between: the second try has to work with the signal the refused one
            // left behind.
            r.further(*mm, *im);
            run(op);
            EXPECT_EQ(mm->topen[r.lock], 1) << "the kept signal opens it once the condition holds";
        }
        // success: the view name now, the picture 0.18 s later
        fresh();
        run(op);
        EXPECT_EQ(mm->wallNo, r.view);
        EXPECT_EQ(mm->topen[r.lock], 1);
        EXPECT_EQ(bp->buttonNo, 0);
        EXPECT_EQ(sounds(), std::vector<std::string>{"unlock"});
        g.frames(11, kDt);  // 0.171875 s
        EXPECT_EQ(move_pos(), cell_pos("DESK"));
        g.frames(1, kDt);  // 0.1875 s
        EXPECT_EQ(move_pos(), cell_pos(r.view));
        // Looks at flags beyond the 17 locks as well. Lock 8 is excused for flag 6, which its own
        // row sets as its condition.
        for (int other = 1; other <= 25; ++other)
            if (other != r.lock && !(r.lock == 8 && other == 6)) {
                EXPECT_EQ(mm->topen[other], 0) << other;
            }
    }
}

// --- the fade chains ---

struct FadeFrame {
    int picture;
    std::string wall;
    int noback;
    bool blocker;
};

// Runs a frame and then samples, so entry f holds the state after f + 1 frames. A chain number
// other than 1 reads the second chain's object and list.
std::vector<FadeFrame> record_fade(Sequences& s, int chain, int frames) {
    const ObjRef& go = chain == 1 ? s.mm->Fade_Go : s.mm->Fade2_Go;
    const PictureList& list = chain == 1 ? s.mm->Fade_Sp : s.mm->Fade2_Sp;
    std::vector<FadeFrame> out;
    for (int f = 0; f < frames; ++f) {
        s.g.frames(1, kDt);
        out.push_back({Sequences::entry(*go.get(), list), s.mm->wallNo, s.mm->NoBack_In,
                       s.g.engine->find("No_Back")->shown});
    }
    return out;
}

TEST_F(Sequences, TheGardenFadeSwitchesAtItsTopStepAndBlocksMeanwhile) {
    // The way into the garden needs lock 9 open.
    mm->topen[9] = 1;
    go("WALL_LEFT");
    g.frames(1, kDt);
    SceneObject* arrow = g.engine->find("TurnRight");
    // Measured now, in the view where the arrow can be used, for the hit test at the end.
    Vec3 at = g.engine->control_centre(*arrow);
    g.engine->tap(g.engine->control_centre(obj("AANiwa_Spot")).x,
                  g.engine->control_centre(obj("AANiwa_Spot")).y);
    std::vector<FadeFrame> fr = record_fade(*this, 1, 60);
    // The tap's frame shows picture 0 with the blocker up; step k follows k * 2 frames later.
    ASSERT_EQ(fr[0].picture, 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"husuma"});
    // Step 26 is the last and falls on entry 52, so the 60 recorded frames also show that the end
    // state holds.
    const int last = 26 * kFramesPerFadeStep;
    for (int f = 0; f < static_cast<int>(fr.size()); ++f) {
        // Entries 0 and 1 are step 0, entry 26 is step 13, and from entry 52 on the step stays at
        // 26.
        int step = std::min(f / kFramesPerFadeStep, 26);
        // Up to picture 13 and down again: step 14 shows 12 and step 26 shows 0.
        int want = step <= 13 ? step : 26 - step;
        EXPECT_EQ(fr[f].picture, want) << "frame " << f;
        // The view changes on the step that shows picture 13, not at the end of the chain.
        EXPECT_EQ(fr[f].wall, step < 13 ? "WALL_LEFT" : "NIWA") << "frame " << f;
        EXPECT_EQ(fr[f].noback, f < last ? 1 : 0) << "frame " << f;
        EXPECT_EQ(fr[f].blocker, f < last) << "frame " << f;
    }
    EXPECT_EQ(move_pos(), cell_pos("NIWA"));
    // Meanwhile the blocker takes the taps meant for the arrows.
    go("WALL_LEFT");
    run("AAAFADE_0");
    g.frames(1, kDt);
    // The point that belonged to the arrow now finds the blocker.
    EXPECT_EQ(g.engine->hit_test(at.x, at.y), g.engine->find("No_Back"));
}

TEST_F(Sequences, TheFadeCarriesTheBoatAndLeavesOtherViewsAlone) {
    struct Case {
        int chain;
        const char* from;
        const char* to;
    };
    // Chain 1 moves HUNE on to MUKOU but leaves DESK alone. Chain 2 is started from two views that
    // chain 1 does move, WALL_LEFT and HUNE, and must stay in them.
    for (Case c : {Case{1, "HUNE", "MUKOU"}, Case{1, "DESK", "DESK"}, Case{2, "WALL_LEFT", "WALL_LEFT"},
                   Case{2, "HUNE", "HUNE"}}) {
        SCOPED_TRACE(std::string(c.from) + " chain " + std::to_string(c.chain));
        go(c.from);
        run(c.chain == 1 ? "AAAFADE_0" : "AAAFADE2_0");
        // Taps are blocked from the call itself, before a frame has passed.
        EXPECT_EQ(mm->NoBack_In, 1);
        std::vector<FadeFrame> fr = record_fade(*this, c.chain, 60);
        // The chain starts between frames here, not by a tap inside one, so step k lands on entry
        // 2k - 1, one earlier than in the garden test. Step 13 is entry 25, and entry 24 is still
        // the old view.
        EXPECT_EQ(fr[13 * kFramesPerFadeStep - 2].wall, c.from);
        EXPECT_EQ(fr[13 * kFramesPerFadeStep - 1].picture, 13);
        EXPECT_EQ(fr[13 * kFramesPerFadeStep - 1].wall, c.to);
        EXPECT_EQ(fr.back().picture, 0);
        EXPECT_EQ(mm->NoBack_In, 0);
        EXPECT_EQ(move_pos(), cell_pos(c.to));
    }
}

// --- the door ---

TEST_F(Sequences, TheDoorSlidesThroughItsPicturesAtTheirTimes) {
    go("MUKOU");
    SceneObject& door = obj("DoorMove_Go");
    // Read from the scene, not assumed, because the first 0.18 s must leave whatever picture the
    // door had.
    int start = entry(door, mm->DoorMove_Sp);
    run("AButton_Move");
    EXPECT_EQ(sounds(), std::vector<std::string>{"open"});
    // 0.18 s is due on frame 12 (0.1875 s); each 0.2 s step then on the 13th frame after.
    const std::vector<int> due{12, 25, 38, 51, 64};
    int frame = 0;
    for (int step = 1; step <= 5; ++step) {
        // Stops one frame short of the step: 11 frames for step 1, then 25 - 1 - 12 = 12 for step
        // 2. The single frame after it must bring the change.
        g.frames(due[static_cast<std::size_t>(step - 1)] - 1 - frame, kDt);
        EXPECT_EQ(entry(door, mm->DoorMove_Sp), step == 1 ? start : step - 1) << "before step " << step;
        g.frames(1, kDt);
        frame = due[static_cast<std::size_t>(step - 1)];
        EXPECT_EQ(entry(door, mm->DoorMove_Sp), step) << "step " << step;
        if (step == 1) {
            EXPECT_EQ(sounds(), std::vector<std::string>{"gi"});
        }
    }
    // Another second, long enough for five more steps, shows that the door stops at picture 5 and
    // that the later steps made no sound.
    g.frames(64, kDt);
    EXPECT_EQ(entry(door, mm->DoorMove_Sp), 5);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(mm->wallNo, "MUKOU");
}

// --- the book ---

TEST_F(Sequences, BookPagesTurnByThePictureOnIt) {
    // The first operation goes forward and wraps from page 9 to 0. The second goes back but does
    // not wrap: from page 0 it turns to page 1. A picture that is no page stays, though the sound
    // plays even then.
    struct Case {
        const char* op;
        int from, to;  // -1: a picture of none of the pages
    };
    SceneObject& book = obj("Book1_Go");
    const Picture* stranger = mm->Fade_Sp[5];
    for (Case c : {Case{"AAPush_Book1_1", 0, 1}, Case{"AAPush_Book1_1", 4, 5}, Case{"AAPush_Book1_1", 9, 0},
                   Case{"AAPush_Book1_2", 0, 1}, Case{"AAPush_Book1_2", 1, 0}, Case{"AAPush_Book1_2", 9, 8},
                   Case{"AAPush_Book1_1", -1, -1}, Case{"AAPush_Book1_2", -1, -1}}) {
        // The page is set by hand, so no case depends on where the one before it ended.
        book.image.picture = c.from < 0 ? stranger : mm->Book1_Sp[static_cast<std::size_t>(c.from)];
        run(c.op);
        if (c.to < 0) {
            EXPECT_EQ(book.image.picture, stranger) << c.op;
        } else {
            EXPECT_EQ(entry(book, mm->Book1_Sp), c.to) << c.op << " from " << c.from;
        }
        EXPECT_EQ(sounds(), std::vector<std::string>{"book"});
    }
}

// --- the ending ---

struct Screens {
    // The defaulted comparison covers all five fields, so one check also catches a screen that
    // appears too early. The float compares exactly.
    bool fadeout, fadein, congratulation, closing;
    float title_x;
    bool operator==(const Screens&) const = default;
};

TEST_F(Sequences, TheEndingShowsItsScreensAtTheirTimes) {
    go("MUKOU");
    auto screens = [&] {
        return Screens{obj("Clear_fadeout").shown, obj("Clear_fadein").shown, obj("Congratulation").shown,
                       obj("OPENURL_Gamen").shown, obj("Title_Clear").pos.x};
    };
    // Keeps the title's resting position as it was read, so the test does not depend on its
    // number.
    const Screens none = screens();
    EXPECT_EQ(none, (Screens{false, false, false, false, none.title_x}));
    run("AApushButton_Door");  // the last lock is still closed
    // 15.625 s, past the last screen's 12.5 s, so a refused door that had started the chain anyway
    // would be noticed.
    g.frames(1000, kDt);
    EXPECT_EQ(screens(), none);

    mm->topen[17] = 1;
    run("AApushButton_Door");
    // The fade-out shows at once, with no frame run since the door was pushed.
    EXPECT_EQ(screens(), (Screens{true, false, false, false, none.title_x}));
    // 4.5 s = 288 frames, 8.5 s = 544, 12.5 s = 800.
    const Screens at_4_5{true, true, false, false, 500}, at_8_5{true, true, true, false, 500},
        at_12_5{true, true, true, true, 500};
    // Each screen is checked one frame before it is due and again on its frame: 287 + 1 = 288,
    // then 255 + 1 more makes 544, and the same again 800.
    g.frames(287, kDt);
    EXPECT_EQ(screens(), (Screens{true, false, false, false, none.title_x}));
    g.frames(1, kDt);
    EXPECT_EQ(screens(), at_4_5);
    EXPECT_EQ(obj("Title_Clear").pos, (Vec3{500, 0, 0}));
    g.frames(255, kDt);
    EXPECT_EQ(screens(), at_4_5);
    g.frames(1, kDt);
    EXPECT_EQ(screens(), at_8_5);
    g.frames(255, kDt);
    EXPECT_EQ(screens(), at_8_5);
    g.frames(1, kDt);
    EXPECT_EQ(screens(), at_12_5);
    EXPECT_TRUE(sounds().empty());
    // Nothing of the chain may be left waiting once its last screen is up.
    EXPECT_EQ(g.engine->pending_calls(), 0u);
}

TEST_F(Sequences, LeavingForTheTitleEndsTheEndingAndContinuingReplaysIt) {
    mm->topen[17] = 1;
    go("MUKOU");
    run("AApushButton_Door");
    // Lies between the steps at 4.5 s and 8.5 s, so two steps are still to come when the player
    // leaves.
    g.frames(320, kDt);  // 5 s: the clearing picture is up
    ASSERT_TRUE(obj("Clear_fadein").shown);
    run("AAPush_Another");
    g.frames(1, kDt);
    EXPECT_EQ(g.engine->scene_name(), "TitleScene");
    EXPECT_EQ(g.engine->find("Congratulation"), nullptr);
    // About 14 s, while the remaining steps were due 3.5 s and 7.5 s after leaving. They must
    // neither act on the title scene nor bring the game back.
    g.frames(900, kDt);  // past the times of the ending's remaining steps
    EXPECT_EQ(g.engine->scene_name(), "TitleScene");
    EXPECT_EQ(g.engine->find("OPENURL_Gamen"), nullptr);
    // Continue: the saved last lock lets the door start the whole ending again.
    load();
    EXPECT_EQ(mm->topen[17], 1);
    EXPECT_FALSE(obj("Clear_fadeout").shown);
    go("MUKOU");
    run("AApushButton_Door");
    EXPECT_TRUE(obj("Clear_fadeout").shown);
    // Counted from the new push: the clearing picture is up at 4.5 s and Congratulation still
    // hidden, so the chain began anew and did not resume at 5 s.
    g.frames(288, kDt);
    EXPECT_TRUE(obj("Clear_fadein").shown);
    EXPECT_FALSE(obj("Congratulation").shown);
}

// Music off is silence: the recording backend holds the music the engine asks to loop after each
// frame (nullptr for none). The toggle is tapped through the hit test, as a player does.
TEST_F(Sequences, MusicOffIsSilenceAndOnPlaysAgain) {
    const Clip* tune = g.engine->clips().find("bgm1");
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(g.audio.music, tune);
    const Vec3 toggle = g.engine->control_centre(obj("BgmOnOff"));
    // Off, on, off. The casts give the list one element type, which a bare nullptr beside tune
    // would not allow.
    for (const Clip* want : {static_cast<const Clip*>(nullptr), tune, static_cast<const Clip*>(nullptr)}) {
        g.engine->tap(toggle.x, toggle.y);
        g.frames(1, kDt);
        EXPECT_EQ(g.audio.music, want) << "BGM_In " << mm->BGM_In;
        // About half a second more, so music that came back by itself a few frames later would be
        // caught.
        g.frames(30, kDt);
        EXPECT_EQ(g.audio.music, want) << "BGM_In " << mm->BGM_In;
    }
}

TEST_F(Sequences, MusicToggleAndStorePage) {
    // An odd number of toggles from 0 ends at 1, the muted state, with BGM2 shown in place of BGM.
    for (int i = 0; i < 3; ++i) run("AABgmOnOff");
    EXPECT_EQ(mm->BGM_In, 1);
    g.frames(1, kDt);
    EXPECT_FALSE(obj("BGM").shown);
    EXPECT_TRUE(obj("BGM2").shown);
    load();
    // The switch does not outlast a reload: music is on again.
    EXPECT_EQ(mm->BGM_In, 0);

    run("AAPush_Review");
    // Comparing the whole list also proves that the page was opened just once.
    EXPECT_EQ(g.browser.opened, std::vector<std::string>{g.settings.store_page_url});
    EXPECT_EQ(g.engine->scene_name(), "GameScene");
}

}  // namespace
}  // namespace tatami
