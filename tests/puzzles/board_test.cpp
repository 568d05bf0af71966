// The puzzle board against the game's own scene data: every transition table row by row, every
// guard, the resets through frames. Solving each puzzle through taps is in the replays beside this.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "puzzles/button_pass_manager.h"
#include "support/test_game.h"

namespace tatami {
namespace {

using B = ButtonPassManager;

// A fixture that gives each test its own game with the scene loaded and one frame run. Tests tap
// through run(), read the effects through buttonNo, entry(), obj() and sounds(), and let timed
// resets come due only through wait(). Taps alone advance no time.
class Board : public ::testing::Test {
  protected:
    void SetUp() override {
        g.load("GameScene");
        g.frames(1);
        b = &g.manager<B>("ButtonPassManager");
        moves = &g.manager<MoveManager>("MoveManager");
        items = &g.manager<ItemManager>("ItemManager");
        // Throws away the clips played while loading and in the first frame, so a test's first
        // sounds() lists only what its own taps played.
        sounds();
    }
    // Runs a public operation by the name the scene binds.
    void run(const std::string& op) {
        // Looks the name up in the type's operation table and calls the member function stored
        // there. A failed ASSERT here leaves only run(), not the calling test, so the checks after
        // it still execute.
        const OpInfo* info = b->type().op(op);
        ASSERT_TRUE(info && info->is_public) << op;
        (static_cast<Behaviour&>(*b).*(info->fn))();
    }
    // The clips played since the last call.
    std::vector<std::string> sounds() {
        // Reading empties the list, so two calls in a row give the clips and then nothing. A null
        // clip is kept as "?" and still counts as a sound in the comparison.
        std::vector<std::string> out;
        for (const Clip* c : g.audio.played) out.push_back(c ? c->name : "?");
        g.audio.played.clear();
        return out;
    }
    // Throws instead of returning null, so callers can use the reference at once; a mistyped name
    // ends the test there.
    SceneObject& obj(const std::string& name) {
        SceneObject* o = g.engine->find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Which entry of `list` the object shows; -1 for none.
    int entry(const std::string& name, const PictureList& list) {
        // Compares picture pointers and returns the first match. Null entries are skipped, so an
        // object showing nothing gives -1 even when the list has holes.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && obj(name).image.picture == list[i]) return static_cast<int>(i);
        return -1;
    }
    // A picture that is in no list of the board.
    const Picture* stranger() { return g.engine->pictures().get("views/spare"); }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 0.21 s at 0.01 s a frame is 21
    // frames, even if the division lands slightly under 21.
    void wait(double seconds, float dt = 0.01f) { g.frames(static_cast<int>(seconds / dt + 0.5), dt); }

    // The pointers below refer into this game and own nothing; SetUp fills them once the scene is
    // loaded.
    test::TestGame g;
    B* b = nullptr;
    MoveManager* moves = nullptr;
    ItemManager* items = nullptr;
};

// Builds the numbered names of a family in order: ops("ButtonPass3_", 4) gives ButtonPass3_1 to
// ButtonPass3_4, with number k at index k-1.
std::vector<std::string> ops(const std::string& stem, int n) {
    std::vector<std::string> v;
    for (int k = 1; k <= n; ++k) v.push_back(stem + std::to_string(k));
    return v;
}

// --- sequences ---

struct SequenceTable {
    std::vector<std::string> taps;  // column k-1: the tap operation ending in k
    // One starting value of buttonNo and what a single tap of each column turns it into. `after`
    // is indexed by the column of `taps`, so it needs one entry per tap.
    struct Row {
        std::int32_t before;
        std::vector<std::int32_t> after;
    };
    std::vector<Row> rows;  // the last row is the "other" row, with a value no row above lists
};

// Each cell is its own case: buttonNo is written by hand, one operation runs, and the result is
// compared. Read as a path, the first table goes 0, 1, 2, 3, 4, 5, 6 for the taps 2, 1, 1, 1, 2,
// 2, while a wrong tap falls back to 0, or to 1 when it is itself a valid first tap.
TEST_F(Board, EverySequenceTableRowByRow) {
    const std::vector<SequenceTable> tables = {
        {{"AButton1_1", "AButtonPass1_2"},
         {{0, {0, 1}},
          {1, {2, 1}},
          {2, {3, 1}},
          {3, {4, 1}},
          {4, {0, 5}},
          {5, {0, 6}},
          {6, {0, 1}},
          {-2, {0, 1}}}},
        {ops("AAButtonPass2_", 3),
         {{0, {1, 0, 0}},
          {1, {2, 0, 0}},
          {2, {1, 3, 0}},
          {3, {1, 0, 4}},
          {4, {5, 0, 0}},
          {5, {1, 0, 6}},
          {6, {1, 0, 0}}}},
        {ops("ButtonPass3_", 4),
         {{0, {1, 0, 0, 0}},
          {1, {0, 2, 0, 0}},
          {2, {0, 0, 3, 0}},
          {3, {0, 0, 0, 4}},
          {4, {5, 0, 5, 5}},
          {5, {0, 6, 0, 0}},
          {6, {0, 0, 0, 0}}}},
        {ops("APush_Tika1_", 2),
         {{0, {1, 0}}, {1, {1, 2}}, {2, {1, 3}}, {3, {4, 0}}, {4, {5, 0}}, {5, {6, 0}}, {9, {1, 0}}}},
        {ops("AAPush_Tika2_", 4),
         {{0, {1, 0, 0, 0}},
          {1, {1, 2, 0, 0}},
          {2, {3, 0, 0, 0}},
          {3, {1, 4, 0, 0}},
          {4, {1, 0, 0, 5}},
          {5, {1, 0, 6, 0}},
          {6, {1, 0, 0, 0}}}},
        {ops("AAPush_Tika3_", 5),
         {{0, {0, 0, 0, 0, 1}},
          {1, {0, 0, 2, 0, 1}},
          {2, {0, 3, 0, 0, 1}},
          {3, {0, 0, 0, 4, 1}},
          {4, {5, 0, 0, 0, 1}},
          {5, {0, 0, 0, 0, 1}}}},
        {ops("Push_Tika4_", 6), {{0, {0, 0, 0, 0, 0, 0}}, {5, {0, 0, 0, 0, 0, 0}}, {6, {0, 0, 0, 0, 0, 0}}}},
        // The candles with slot 7 selected, each tap on an unlit candle.
        {ops("APush_Candle_", 4),
         {{0, {0, 0, 1, 0}}, {1, {0, 0, 0, 2}}, {2, {0, 3, 0, 0}}, {3, {4, 0, 0, 0}}, {4, {0, 0, 0, 0}}}},
    };
    // Candle taps do nothing unless slot 7 is selected, so without this the last table would never
    // advance.
    items->item_Flame_Set = 7;
    for (const SequenceTable& t : tables) {
        for (const SequenceTable::Row& row : t.rows) {
            for (std::size_t k = 0; k < t.taps.size(); ++k) {
                // Panels at rest, candles out: every case starts from a fresh board but buttonNo.
                b->Button1_Go->image.picture = b->Button1_Sp[0];
                b->Button2_Go->image.picture = b->Button2_Sp[0];
                b->Button3_Go->image.picture = b->Button3_Sp[0];
                // No frame runs inside these loops, so no timed reset puts the board back. A panel
                // left pressed or a candle left lit would swallow the next case's tap.
                b->Candle_Miss();
                // Set last, after the candles are put out, so that nothing the reset does to
                // buttonNo can leak into the case.
                b->buttonNo = row.before;
                run(t.taps[k]);
                EXPECT_EQ(b->buttonNo, row.after[k]) << t.taps[k] << " from " << row.before;
            }
        }
    }
}

// Entry 0 of the list is the panel at rest and entry 1 or 2 the look with that button down. The
// picture itself is the lock: until it returns to entry 0, a tap is dropped whole.
TEST_F(Board, ButtonPanelIgnoresTapsWhilePressed) {
    run("AButtonPass1_2");
    EXPECT_EQ(b->buttonNo, 1);
    EXPECT_EQ(entry("Button1_Panel", b->Button1_Sp), 2);
    EXPECT_EQ(sounds(), std::vector<std::string>{"push1"});
    wait(0.1);
    run("AButton1_1");  // still pressed: no step, no sound, no picture change
    EXPECT_EQ(b->buttonNo, 1);
    EXPECT_EQ(entry("Button1_Panel", b->Button1_Sp), 2);
    EXPECT_TRUE(sounds().empty());
    // Now 0.21 s after the tap, by which time the reset has run. The next tap goes from 1 to 2, so
    // the dropped tap neither advanced nor broke the order.
    wait(0.11);
    EXPECT_EQ(entry("Button1_Panel", b->Button1_Sp), 0);
    run("AButton1_1");
    EXPECT_EQ(b->buttonNo, 2);
    EXPECT_EQ(entry("Button1_Panel", b->Button1_Sp), 1);
}

// With every lock from 1 to 17 marked open, a tap on the third panel still counts, shows its
// pressed look and clicks.
TEST_F(Board, ButtonPanelsHaveNoGuard) {
    for (int lock = 1; lock <= 17; ++lock) moves->topen[lock] = 1;
    run("ButtonPass3_1");
    EXPECT_EQ(b->buttonNo, 1);
    EXPECT_EQ(entry("Button3_Panel", b->Button3_Sp), 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"push1"});
}

// Unlike the button panels, these take a second tap while the first still looks pressed: 1 and
// then 2 brings buttonNo to 2 with two clicks. One reset hides the overlays of the whole panel, so
// the second button looks pressed for only about half as long as the first.
TEST_F(Board, TikaResetOfTheFirstTapEndsEveryPressedLook) {
    run("APush_Tika1_1");
    wait(0.1);
    run("APush_Tika1_2");
    EXPECT_EQ(b->buttonNo, 2);
    wait(0.05);
    EXPECT_TRUE(obj("Tika1_Button1_On").shown);
    EXPECT_TRUE(obj("Tika1_Button2_On").shown);
    wait(0.06);  // 0.21 s after the first tap; the second tap's own reset is still 0.09 s away
    EXPECT_FALSE(obj("Tika1_Button1_On").shown);
    EXPECT_FALSE(obj("Tika1_Button2_On").shown);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"push2", "push2"}));
}

// An open lock takes away the overlay and the click but not the counting. From 3, the four taps
// give 4, 1, 1 and 0, the same steps an unguarded panel takes.
TEST_F(Board, GuardedTikaTapsStillCount) {
    struct Case {
        int lock;
        std::string op, overlay;
        std::int32_t after;
    };
    for (const Case& c : std::vector<Case>{{12, "APush_Tika1_1", "Tika1_Button1_On", 4},
                                           {17, "AAPush_Tika2_1", "Tika2_Button1_On", 1},
                                           {3, "AAPush_Tika3_5", "Tika3_Button5_On", 1},
                                           {1, "Push_Tika4_1", "Tika4_Button1_On", 0}}) {
        moves->topen[c.lock] = 1;
        b->buttonNo = 3;
        run(c.op);
        EXPECT_EQ(b->buttonNo, c.after) << c.op;
        EXPECT_FALSE(obj(c.overlay).shown) << c.op;
        EXPECT_TRUE(sounds().empty()) << c.op;
        // Closed again so that each case runs with only its own lock open.
        moves->topen[c.lock] = 0;
    }
}

// --- dials and switches ---

struct DialCase {
    // One family of dials. `cycle` is how many entries of `faces` a dial steps through, `guard` is
    // the index in topen that stops its taps, and target[i] is the entry dial i + 1 must show. As
    // dials start at entry 0, target[i] is also the number of taps that gets it there.
    std::string stem, object;  // tap operations stem + k, dial objects object + k
    ObjectList B::*dials;
    PictureList B::*faces;
    int count, cycle, guard;
    std::vector<int> target;
};

// Each target needs `count` entries, all below `cycle`. The first row reads: three dials of four
// faces, stopped by lock 1, solved at entries 2, 3 and 1.
const std::vector<DialCase> kDials = {
    {"APush_Change1_", "Change1_Dial", &B::Change1_Go, &B::Change1_Sp, 3, 4, 1, {2, 3, 1}},
    {"APush_Change2_", "Change2_Dial", &B::Change2_Go, &B::Change2_Sp, 3, 4, 4, {3, 0, 2}},
    {"APush_Change3_", "Change3_Dial", &B::Change3_Go, &B::Change3_Sp, 5, 3, 6, {1, 2, 1, 1, 2}},
    {"APush_Change5_", "Change5_Dial", &B::Change5_Go, &B::Change5_Sp, 4, 4, 10, {2, 3, 0, 1}},
    {"AAPush_Change6_", "Change6_Dial", &B::Change6_Go, &B::Change6_Sp, 4, 4, 13, {0, 1, 3, 2}},
    {"AAPush_Change7_", "Change7_Dial", &B::Change7_Go, &B::Change7_Sp, 3, 6, 16, {2, 5, 3}},
};

// Taps the first dial of each family once round: with a cycle of 4 it shows entries 1, 2, 3 and
// then 0 again, with one click for each tap.
TEST_F(Board, DialsStepThroughTheirCycle) {
    for (const DialCase& d : kDials) {
        const PictureList& faces = b->*d.faces;
        std::string dial0 = d.object + "1";
        ASSERT_EQ(entry(dial0, faces), 0) << dial0;
        for (int k = 1; k <= d.cycle; ++k) {
            run(d.stem + "1");
            EXPECT_EQ(entry(dial0, faces), k % d.cycle) << dial0 << " after " << k << " taps";
        }
        EXPECT_EQ(sounds(), std::vector<std::string>(d.cycle, "push2")) << dial0;
    }
}

TEST_F(Board, DialsReachTheirSolutionOnTheLastMove) {
    for (const DialCase& d : kDials) {
        // Solving the previous family left a 1 here and dial taps do not clear it, so each family
        // has to start from 0 by hand.
        b->buttonNo = 0;
        int taps_left = 0;
        for (int t : d.target) taps_left += t;
        for (int i = 0; i < d.count; ++i) {
            // Every tap leads straight towards the target, so only the last may solve it. For
            // Change1 that is 2 + 3 + 1 = 6 taps, with buttonNo still 0 before each of them.
            for (int t = 0; t < d.target[i]; ++t) {
                EXPECT_EQ(b->buttonNo, 0) << d.stem << (i + 1);
                run(d.stem + std::to_string(i + 1));
            }
        }
        EXPECT_EQ(b->buttonNo, 1) << d.stem;
        run(d.stem + "1");  // disturbed again: the 1 stands
        EXPECT_EQ(b->buttonNo, 1) << d.stem;
    }
}

TEST_F(Board, GuardedDialsIgnoreTaps) {
    for (const DialCase& d : kDials) {
        moves->topen[d.guard] = 1;
        // 7 is neither the unsolved 0 nor the solved 1, so any write by a guarded tap would show.
        b->buttonNo = 7;
        for (int i = 1; i <= d.count; ++i) {
            run(d.stem + std::to_string(i));
            EXPECT_EQ(entry(d.object + std::to_string(i), b->*d.faces), 0) << d.stem << i;
        }
        EXPECT_EQ(b->buttonNo, 7) << d.stem;
        EXPECT_TRUE(sounds().empty()) << d.stem;
    }
}

TEST_F(Board, DialOutsideItsCycleStaysButClicks) {
    // Change3 steps through entries 0-2 only, whatever else its list holds.
    PictureList& faces = b->Change3_Sp;
    // `faces` refers to the board's own list, so the change reaches the operation under test.
    // Entry 4 lies beyond the three the dial steps through: the tap finds no next face, yet still
    // plays its click.
    faces.resize(6);
    faces[4] = stranger();
    obj("Change3_Dial1").image.picture = faces[4];
    run("APush_Change3_1");
    EXPECT_EQ(entry("Change3_Dial1", faces), 4);
    EXPECT_EQ(sounds(), std::vector<std::string>{"push2"});
}

// Switches 1, 3, 5 and 7 on is the solution, but setting them leaves buttonNo at 0 until the
// confirm is tapped. This differs from the dials, which are judged on each tap.
TEST_F(Board, SwitchBankIsJudgedOnItsConfirmOnly) {
    const std::vector<int> target = {1, 0, 1, 0, 1, 0, 1, 0, 0};
    for (int i = 0; i < 9; ++i)
        if (target[i]) run("APush_Change4_" + std::to_string(i + 1));
    EXPECT_EQ(b->buttonNo, 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(entry("Change4_Switch" + std::to_string(i + 1), b->Change4_Sp), target[i]);
    sounds();
    run("AChange4_Ok");
    EXPECT_EQ(b->buttonNo, 1);
    EXPECT_TRUE(obj("Change4_OkDown").shown);
    EXPECT_EQ(sounds(), std::vector<std::string>{"push1"});
    wait(0.21);
    EXPECT_FALSE(obj("Change4_OkDown").shown);
    run("APush_Change4_9");  // a wrong pattern leaves the earlier 1 alone
    run("AChange4_Ok");
    EXPECT_EQ(b->buttonNo, 1);
    // The 1 seen just above could have been left alone or written again. Starting from 0 tells
    // them apart: confirming the wrong pattern writes nothing.
    b->buttonNo = 0;
    run("AChange4_Ok");
    EXPECT_EQ(b->buttonNo, 0);
}

// Lock 8 stops the switches themselves, while the confirm still goes down, sounds and comes back
// up.
TEST_F(Board, OpenSwitchBankStillClicksItsConfirm) {
    moves->topen[8] = 1;
    run("APush_Change4_1");
    EXPECT_EQ(entry("Change4_Switch1", b->Change4_Sp), 0);
    EXPECT_TRUE(sounds().empty());
    run("AChange4_Ok");
    EXPECT_TRUE(obj("Change4_OkDown").shown);
    EXPECT_EQ(sounds(), std::vector<std::string>{"push1"});
    wait(0.21);
    EXPECT_FALSE(obj("Change4_OkDown").shown);
}

// The confirm of the Change1 list compares entries 5 and 7 of Change1_Sp; the record's list holds six.
TEST_F(Board, Change1ConfirmNeverMatchesEntriesTheListLacks) {
    // Fixes the list at entries 0 to 5. The dials below show entries 3, 2 and 5, leaving only the
    // plate, which is compared with entry 7, to prevent a match.
    b->Change1_Sp.resize(6);
    obj("Change1_Dial1").image.picture = b->Change1_Sp[3];
    obj("Change1_Dial2").image.picture = b->Change1_Sp[2];
    obj("Change1_Dial3").image.picture = b->Change1_Sp[5];
    obj("Change1_Plate").image.picture = nullptr;  // even a control showing nothing: entry 7 is none
    run("AAPush_OK");
    EXPECT_EQ(b->buttonNo, 0);
    EXPECT_TRUE(obj("Change1_OkDown").shown);
    EXPECT_EQ(sounds(), std::vector<std::string>{"push1"});
    wait(0.21);
    EXPECT_FALSE(obj("Change1_OkDown").shown);
    // A list that holds eight entries can match, lock 1 open or not.
    b->Change1_Sp.push_back(g.engine->pictures().get("art/objects/none"));
    // The list now has eight entries, and this one is entry 7. With the plate showing it and the
    // dials still at 3, 2 and 5, the confirm matches. Lock 1, which stops the Change1 dials, does
    // not stop their confirm.
    b->Change1_Sp.push_back(stranger());
    obj("Change1_Plate").image.picture = b->Change1_Sp[7];
    moves->topen[1] = 1;
    run("AAPush_OK");
    EXPECT_EQ(b->buttonNo, 1);
}

// --- toggles ---

struct LampCase {
    // One panel of lamps. `states` is the board's list of a 0 or 1 for each lamp, `guard` the
    // index in topen that stops its taps, and `solution` the states that solve it.
    std::string stem, object;
    IntList B::*states;
    int guard;
    std::vector<std::int32_t> solution;
};

TEST_F(Board, LampPanelsMatchTheirTargetExactly) {
    const std::vector<LampCase> panels = {
        {"APush_Tentou1_", "Tentou1_Lamp", &B::Tentou1_In, 7, {1, 1, 1, 0, 1, 0, 0, 1}},
        {"Push_Tentou2_", "Tentou2_Lamp", &B::Tentou2_In, 1, {0, 1, 1, 1, 1, 1}},
        {"Push_Tentou3_", "Tentou3_Lamp", &B::Tentou3_In, 1, {0, 1, 1, 1, 1, 1}},
        {"Push_Tentou4_", "Tentou4_Lamp", &B::Tentou4_In, 1, {0, 1, 1, 1, 1, 1}},
    };
    for (const LampCase& p : panels) {
        b->buttonNo = 0;
        // last_on is an index from 0 and first_off a lamp number from 1, so that 0 can mean none
        // found yet. For 1 1 1 0 1 0 0 1 they end as 7 and 4, both lamps 8 and 4 once last_on gets
        // its + 1.
        std::size_t last_on = 0, first_off = 0;
        for (std::size_t i = 0; i < p.solution.size(); ++i) {
            if (p.solution[i])
                last_on = i;
            else if (!first_off)
                first_off = i + 1;
        }
        // Switches on only the lamps the solution wants, in order, so the last of them is the one
        // that solves: for the first panel, lamps 1, 2, 3, 5 and 8.
        for (std::size_t i = 0; i < p.solution.size(); ++i) {
            if (!p.solution[i]) continue;
            EXPECT_EQ(b->buttonNo, 0) << p.stem << i + 1;
            run(p.stem + std::to_string(i + 1));
            EXPECT_TRUE(obj(p.object + std::to_string(i + 1) + "_On").shown);
        }
        EXPECT_EQ(b->buttonNo, 1) << p.stem << " solved";
        EXPECT_EQ(b->*p.states, IntList(p.solution.begin(), p.solution.end()));
        // One lamp too many is no solution; switching it off again is.
        b->buttonNo = 0;
        std::string extra = p.stem + std::to_string(first_off);
        run(extra);
        EXPECT_EQ(b->buttonNo, 0) << extra;
        run(extra);
        EXPECT_EQ(b->buttonNo, 1) << extra;
        EXPECT_FALSE(obj(p.object + std::to_string(first_off) + "_On").shown);
        // Breaking the solution never writes 0.
        run(p.stem + std::to_string(last_on + 1));
        EXPECT_EQ(b->buttonNo, 1);
        // Guarded: nothing switches, nothing clicks.
        sounds();
        moves->topen[p.guard] = 1;
        run(p.stem + "1");
        EXPECT_EQ((b->*p.states)[0], p.solution[0]) << p.stem;
        EXPECT_TRUE(sounds().empty()) << p.stem;
        // The last three panels share lock 1, so leaving it open would block all the taps of the
        // next one.
        moves->topen[p.guard] = 0;
    }
}

TEST_F(Board, FacesJudgeEveryFlip) {
    // 5 is a value the judgement does not produce, so the first flip is seen to write 0. Faces
    // differ from lamps here: each flip writes 1 or 0, and the solution is all six faces at rest,
    // which is why flipping face 3 back gives 1.
    b->buttonNo = 5;
    run("Push_Omoteura_3");
    EXPECT_EQ(b->buttonNo, 0);
    EXPECT_TRUE(obj("Omoteura_Face3_On").shown);
    run("Push_Omoteura_3");
    EXPECT_EQ(b->buttonNo, 1);
    EXPECT_FALSE(obj("Omoteura_Face3_On").shown);
    run("Push_Omoteura_1");
    run("Push_Omoteura_6");
    EXPECT_EQ(sounds(), std::vector<std::string>(4, "push2"));
    // The reset puts every face back but leaves buttonNo until the next flip; no guard, no sound.
    moves->topen[1] = 1;
    // This puts the faces into the very pattern that solves them, yet buttonNo stays 0, because
    // only a flip judges.
    run("Omoteura_Miss");
    EXPECT_EQ(b->Omoteura_In, IntList(6, 0));
    EXPECT_FALSE(obj("Omoteura_Face1_On").shown);
    EXPECT_FALSE(obj("Omoteura_Face6_On").shown);
    EXPECT_EQ(b->buttonNo, 0);
    run("Push_Omoteura_2");  // guarded by lock 1
    EXPECT_EQ(b->Omoteura_In, IntList(6, 0));
    EXPECT_TRUE(sounds().empty());
}

// A pour needs slot 1 selected, haveItem[11] set, water_In set and an empty cup. The first four
// rows each break one of the first three; the fifth meets them all but finds the cup full.
TEST_F(Board, CupsNeedTheCupsItemWithWater) {
    struct Case {
        std::int32_t slot, cups, water;
        bool full;
    };
    for (const Case& c : std::vector<Case>{
             {0, 1, 1, false}, {2, 1, 1, false}, {1, 0, 1, false}, {1, 1, 0, false}, {1, 1, 1, true}}) {
        items->item_Flame_Set = c.slot;
        items->haveItem[11] = c.cups;
        items->water_In = c.water;
        b->Sakazuki_In[1] = c.full ? 1 : 0;
        run("APush_Sakazuki_2");
        EXPECT_EQ(b->Sakazuki_In[1], c.full ? 1 : 0);
        // Hidden even in the row where the cup is full: the state was written directly, and the
        // ignored tap does not redraw it.
        EXPECT_FALSE(obj("Sakazuki_Cup2_On").shown);
        EXPECT_TRUE(sounds().empty()) << c.slot << c.cups << c.water << c.full;
    }
    b->Sakazuki_In[1] = 0;
    items->item_Flame_Set = 1;
    items->haveItem[11] = 1;
    items->water_In = 1;
    // Everything else now allows the pour, so lock 11 alone is what stops it.
    moves->topen[11] = 1;
    run("APush_Sakazuki_2");
    EXPECT_EQ(b->Sakazuki_In[1], 0);
    EXPECT_TRUE(sounds().empty());
}

// Filling cups 2, 4 and 6 solves it, and pouring into 1 and 3 afterwards does not take the 1 back.
TEST_F(Board, CupsTwoFourSixSolveAndTheSixthCupEmptiesAll) {
    items->item_Flame_Set = 1;
    items->haveItem[11] = 1;
    items->water_In = 1;
    run("APush_Sakazuki_2");
    run("APush_Sakazuki_4");
    EXPECT_EQ(b->buttonNo, 0);
    run("APush_Sakazuki_6");
    EXPECT_EQ(b->buttonNo, 1);
    run("APush_Sakazuki_1");
    run("APush_Sakazuki_3");
    EXPECT_EQ(b->buttonNo, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>(5, "water"));
    // The last empty cup starts a delayed reset. All six are still full after 0.17 s; by 0.19 s
    // they are empty, their overlays hidden and buttonNo back at 0.
    run("APush_Sakazuki_5");
    EXPECT_EQ(items->water_In, 1);  // pouring keeps the water
    wait(0.17);
    EXPECT_EQ(b->Sakazuki_In, IntList(6, 1));
    EXPECT_TRUE(obj("Sakazuki_Cup1_On").shown);
    wait(0.02);
    EXPECT_EQ(b->Sakazuki_In, IntList(6, 0));
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(obj("Sakazuki_Cup" + std::to_string(k) + "_On").shown);
    EXPECT_EQ(b->buttonNo, 0);
}

// The order is 3, 4, 2, 1, each right candle adding one to buttonNo. The fourth starts a reset
// that falls between 0.17 s and 0.19 s later, so the 4 can be read only for that short time.
TEST_F(Board, CandlesLitInOrderCountToFourUntilTheReset) {
    items->item_Flame_Set = 7;
    std::vector<std::int32_t> counts;
    for (int k : {3, 4, 2, 1}) {
        run("APush_Candle_" + std::to_string(k));
        counts.push_back(b->buttonNo);
        EXPECT_TRUE(obj("Candle_Candle" + std::to_string(k) + "_Flame").shown);
    }
    EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(sounds(), std::vector<std::string>(4, "fire"));
    // A counted tap from 4 would give 0, so the 4 that stays shows a lit candle is turned away
    // before the order is judged.
    run("APush_Candle_3");  // lit already: nothing
    EXPECT_EQ(b->buttonNo, 4);
    EXPECT_TRUE(sounds().empty());
    wait(0.17);
    EXPECT_EQ(b->buttonNo, 4);
    wait(0.02);
    EXPECT_EQ(b->buttonNo, 0);
    EXPECT_EQ(b->Candle_In, IntList(4, 0));
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(obj("Candle_Candle" + std::to_string(k) + "_Flame").shown);
}

// The two refusals differ. With the wrong slot the tap does nothing at all; with lock 9 open the
// order still advances, but no flame, state or sound follows.
TEST_F(Board, CandlesNeedSlotSevenAndAfterLockNineOnlyCount) {
    items->item_Flame_Set = 6;
    run("APush_Candle_3");
    EXPECT_EQ(b->buttonNo, 0);
    EXPECT_EQ(b->Candle_In[2], 0);
    items->item_Flame_Set = 7;
    moves->topen[9] = 1;
    run("APush_Candle_3");
    EXPECT_EQ(b->buttonNo, 1);  // the order moves before the guard
    EXPECT_EQ(b->Candle_In[2], 0);
    EXPECT_FALSE(obj("Candle_Candle3_Flame").shown);
    EXPECT_TRUE(sounds().empty());
}

// --- colours ---

TEST_F(Board, ColourRowsReachTheirTargetsAndObeyTheirGuards) {
    struct Row {
        std::string stem, object;
        // Points to an array of four lists, one for each tile, so colours[i] belongs to tile i +
        // 1. Iroiro1 has three tiles in its target and uses only the first three lists.
        PictureList (B::*colours)[4];
        int guard;
        std::vector<int> target;
    };
    for (const Row& r :
         std::vector<Row>{{"APush_Iroiro1_", "Iroiro1_Tile", &B::Iroiro1_Sp, 5, {5, 3, 1}},
                          {"Push_Iroiro2_", "Iroiro2_Tile", &B::Iroiro2_Sp, 1, {3, 5, 5, 5}},
                          {"Push_Iroiro3_", "Iroiro3_Tile", &B::Iroiro3_Sp, 1, {3, 5, 5, 5}}}) {
        b->buttonNo = 0;
        for (std::size_t i = 0; i < r.target.size(); ++i) {
            std::string tile = r.object + std::to_string(i + 1);
            // Tiles start at entry 0 and move one entry a tap, so the target is also the tap
            // count: 5 + 3 + 1 = 9 taps for Iroiro1, of which only the ninth solves.
            for (int t = 0; t < r.target[i]; ++t) {
                EXPECT_EQ(b->buttonNo, 0) << tile;
                run(r.stem + std::to_string(i + 1));
            }
            EXPECT_EQ(entry(tile, (b->*r.colours)[i]), r.target[i]) << tile;
        }
        EXPECT_EQ(b->buttonNo, 1) << r.stem;
        // Six taps bring a tile back to where it was; the 1 stands throughout.
        for (int t = 0; t < 6; ++t) run(r.stem + "1");
        EXPECT_EQ(entry(r.object + "1", (b->*r.colours)[0]), r.target[0]);
        EXPECT_EQ(b->buttonNo, 1);
        sounds();
        moves->topen[r.guard] = 1;
        run(r.stem + "1");
        EXPECT_EQ(entry(r.object + "1", (b->*r.colours)[0]), r.target[0]) << r.stem;
        EXPECT_TRUE(sounds().empty());
        // Iroiro2 and Iroiro3 share lock 1, so it must be closed before the next row taps its
        // tiles.
        moves->topen[r.guard] = 0;
    }
}

// The picture is in none of the tile's colours, so there is no entry to step on from: the tile
// keeps it, and the tap still clicks once.
TEST_F(Board, TileOutsideItsColoursStaysButIsJudgedAndClicks) {
    obj("Iroiro2_Tile1").image.picture = stranger();
    run("Push_Iroiro2_1");
    EXPECT_EQ(obj("Iroiro2_Tile1").image.picture, stranger());
    EXPECT_EQ(b->buttonNo, 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"push2"});
}

// Scene data, timed calls and replays reach the board by these names alone: every numbered family
// and every single operation keeps its name and whether data may call it, and each name runs a
// step of its own (a timed call finds its name again from the step it was given).
TEST_F(Board, EveryOperationKeepsItsNameAndItsOwnStep) {
    // Stands for the operations stem + 1 to stem + count, all of which data may call.
    struct Family {
        const char* stem;
        int count;
    };
    // clang-format off
    const Family families[] = {
        {"APush_Change1_", 3},
        {"APush_Change2_", 3},
        {"APush_Change3_", 5},
        {"APush_Change4_", 9},
        {"APush_Change5_", 4},
        {"AAPush_Change6_", 4},
        {"AAPush_Change7_", 3},
        {"APush_Sakazuki_", 6},
        {"APush_Candle_", 4},
        {"APush_Tentou1_", 8},
        {"Push_Tentou2_", 6},
        {"Push_Tentou3_", 6},
        {"Push_Tentou4_", 6},
        {"Push_Omoteura_", 6},
        {"AAButtonPass2_", 3},
        {"ButtonPass3_", 4},
        {"APush_Tika1_", 2},
        {"AAPush_Tika2_", 4},
        {"AAPush_Tika3_", 5},
        {"Push_Tika4_", 6},
        {"APush_Iroiro1_", 3},
        {"Push_Iroiro2_", 4},
        {"Push_Iroiro3_", 4},
    };
    // The operations marked false cannot be called by data, and run() refuses them too.
    const std::pair<const char*, bool> singles[] = {  // name, public
        {"AChange4_Ok", true},
        {"AAPush_OK", true},
        {"CHANGE4_MODORU", false},
        {"CHANGE1_MODORU", false},
        {"Sakazuki_Miss", true},
        {"Candle_Miss", true},
        {"Omoteura_Miss", true},
        {"AButton1_1", true},
        {"AButtonPass1_2", true},
        {"Button1_MODORU", false},
        {"Button2_MODORU", false},
        {"ButtonPass3_MODORU", false},
        {"TIKA1_MODORU", false},
        {"TIKA2_MODORU", false},
        {"TIKA3_MODORU", false},
        {"TIKA4_MODORU", false},
        {"Iroiro1_CHECK", false},
        {"Iroiro2_CHECK", false},
        {"Iroiro3_CHECK", false},
    };
    // clang-format on
    std::map<std::string, bool> expected;
    // The families expand to 108 names and the singles add 19. An operation added to or removed
    // from the board has to be changed here as well, since the two maps are compared whole.
    for (const Family& f : families)
        for (int i = 1; i <= f.count; ++i) expected[f.stem + std::to_string(i)] = true;
    for (const auto& [name, is_public] : singles) expected[name] = is_public;

    std::map<std::string, bool> registered;
    for (const OpInfo& op : b->type().ops) {
        // A map would silently swallow a second registration of the same name, so the result of
        // emplace is checked.
        EXPECT_TRUE(registered.emplace(op.name, op.is_public).second) << "registered twice: " << op.name;
        // Looks the name up again from the function. If two names shared one function, the lookup
        // could give back only one of them, and the other would fail here.
        const OpInfo* back = b->type().op_by_fn(op.fn);
        ASSERT_NE(back, nullptr) << op.name;
        EXPECT_EQ(back->name, op.name) << "shares its step with " << back->name;
    }
    // Catches a missing name, an extra one and a changed public flag in one comparison.
    EXPECT_EQ(registered, expected);
}
}  // namespace
}  // namespace tatami
