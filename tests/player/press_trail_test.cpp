// A press on a press-sequence panel is seen after the rules' 0.2 s pressed look has gone: every
// key of every such panel a player meets, found in the scene by its tap operation, changes what
// is drawn 1.2 s after its tap, while 1.2 s without a tap changes nothing. The row of marks shows
// the keys the rules took, the latest at the right, and goes when the player leaves the panel.
#include "player/press_trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "navigation/atlas.h"
#include "support/test_game.h"

namespace tatami {
namespace {

// The tap operations of the press sequences, by family.
const char* const kSequenceOps[] = {"ButtonPassManager.AButton1_1",     "ButtonPassManager.AButtonPass1_2",
                                    "ButtonPassManager.AAButtonPass2_", "ButtonPassManager.ButtonPass3_",
                                    "ButtonPassManager.APush_Tika1_",   "ButtonPassManager.AAPush_Tika2_",
                                    "ButtonPassManager.AAPush_Tika3_",  "ButtonPassManager.Push_Tika4_"};
// Cells no operation enters: the puzzles no clue names sit there.
const char* const kSpareCells[] = {"1_16", "2_20"};

bool sequence_op(const std::string& label) {
    for (const char* op : kSequenceOps)
        if (label.starts_with(op)) return true;
    return false;
}

// The keys of every press-sequence panel, by the view they sit in, in scene order.
std::map<std::string, std::vector<const SceneObject*>> panels(Engine& e) {
    std::map<std::string, std::vector<const SceneObject*>> out;
    std::function<void(const SceneObject*, const std::string&)> walk = [&](const SceneObject* o,
                                                                           const std::string& view) {
        std::string here = atlas::find(o->name) >= 0 ? o->name : view;
        if (o->control)
            for (const Binding& b : o->control->bindings)
                if (sequence_op(b.label)) out[here].push_back(o);
        for (const SceneObject* c : o->children) walk(c, here);
    };
    for (const SceneObject* r : e.roots()) walk(r, "");
    for (const char* spare : kSpareCells) out.erase(spare);
    return out;
}

using Drawn = std::vector<std::tuple<const SceneObject*, const Picture*, float, float, float>>;
Drawn drawn(Engine& e) {
    Drawn d;
    for (const DrawItem& i : e.draw_list())
        d.emplace_back(i.obj, i.obj->image.picture, i.x, i.y, i.obj->image.color.a);
    return d;
}

void show(test::TestGame& g, const std::string& view) {
    ReplayResult r =
        g.replay("set MoveManager.wallNo \"" + view + "\"\ncall MoveManager.Display\nwait 0.5\n");
    ASSERT_TRUE(r.ok()) << g.output;
}

TEST(PressTrail, EveryKeyOfEveryPressSequenceIsSeenLongAfterItsTap) {
    test::TestGame g;
    g.load("GameScene");
    g.frames(1, 1.0f / 64);
    auto found = panels(*g.engine);
    // The panels a player meets: the painting, the moon box, the coin box, the last lock, the fan box.
    std::vector<std::string> views;
    for (const auto& [view, keys] : found) views.push_back(view);
    EXPECT_EQ(views,
              (std::vector<std::string>{"EPASS", "LASTPASS", "SENSUPASSUP", "TUKIPASSUP", "ZENIPASSUP"}));
    for (const auto& [view, keys] : found) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            SCOPED_TRACE(view + " key " + std::to_string(k + 1) + " (" + keys[k]->name + ")");
            show(g, view);
            Drawn before = drawn(*g.engine);
            g.frames(77, 1.0f / 64);  // 1.2 s without a tap
            ASSERT_EQ(drawn(*g.engine), before) << "the panel changes by itself";
            Vec3 at = g.engine->control_centre(*keys[k]);
            g.engine->tap(at.x, at.y);
            g.frames(1 + 77, 1.0f / 64);
            EXPECT_NE(drawn(*g.engine), before) << "1.2 s after the press nothing shows it";
            ASSERT_TRUE(g.replay("call MoveManager.PushButtonBack\nwait 0.5\n").ok()) << g.output;
        }
    }
}

// The row of marks lies clear of the keys it follows: a plate over a key hides the very control
// the player presses (the painting's plate once sat over both of its buttons).
TEST(PressTrail, EveryRowLiesClearOfItsPanelsKeys) {
    test::TestGame g;
    g.load("GameScene");
    g.frames(1, 1.0f / 64);
    for (const auto& [view, keys] : panels(*g.engine)) {
        SCOPED_TRACE(view);
        const SceneObject* plate = g.engine->find("Trail_" + view + "_Back");
        ASSERT_NE(plate, nullptr);
        Vec3 p = plate->world_pos();
        for (const SceneObject* key : keys) {
            ASSERT_TRUE(key->control);
            Vec3 k = g.engine->control_centre(*key);
            const Rect& r = key->control->rect;
            bool apart = std::abs(p.x - k.x) * 2 >= plate->image.w + r.w ||
                         std::abs(p.y - k.y) * 2 >= plate->image.h + r.h;
            EXPECT_TRUE(apart) << "the row's plate lies over " << key->name;
        }
    }
}

int press(test::TestGame& g, const std::string& key) {
    ReplayResult r = g.replay("tap " + key + "\nwait 0.25\n");
    EXPECT_TRUE(r.ok()) << g.output;
    return r.ok();
}

TEST(PressTrail, TheRowShowsTheKeysTheRulesTookUntilThePlayerLeaves) {
    test::TestGame g;
    g.load("GameScene");
    g.frames(1);
    show(g, "EPASS");
    PressTrail& t = g.manager<PressTrail>("Trail_EPASS");
    // The painting, B A A A B B: the row reads as the go stones of the clue, and the latch opens.
    for (const char* key : {"Button1_Key2", "Button1_Key1", "Button1_Key1", "Button1_Key1", "Button1_Key2"})
        press(g, key);
    ASSERT_TRUE(g.replay("tap Button1_Key2\nframes 1\nexpect shown Trail_EPASS_6 true\n"
                         "expect picture Trail_EPASS_6 art/parts/keys/button1_2\n"
                         "expect picture Trail_EPASS_2 art/parts/keys/button1_1\n"
                         "expect ButtonPassManager.buttonNo 6\n")
                    .ok())
        << g.output;
    ASSERT_EQ(t.count(), 6u);
    // A tap while the panel is still down is not taken by the rules: no mark.
    ASSERT_TRUE(g.replay("tap Button1_Key1\nexpect ButtonPassManager.buttonNo 6\n").ok()) << g.output;
    EXPECT_EQ(t.count(), 6u);
    EXPECT_EQ(t.key_at(0), 1);
    // A seventh press: the oldest goes, the latest stands at the right.
    ASSERT_TRUE(g.replay("wait 0.25\ntap Button1_Key1\nwait 0.25\n").ok()) << g.output;
    ASSERT_EQ(t.count(), 6u);
    EXPECT_EQ(t.key_at(0), 0);
    EXPECT_EQ(t.key_at(5), 0);
    // Back: the rules' count is gone, and so is the row.
    ASSERT_TRUE(g.replay("call MoveManager.PushButtonBack\nframes 1\nexpect shown Trail_EPASS_1 false\n"
                         "expect shown Trail_EPASS_Back false\n")
                    .ok())
        << g.output;
    EXPECT_EQ(t.count(), 0u);

    // The fan box, 5 3 2 4 1: five marks, and the handle opens.
    ASSERT_TRUE(g.replay("set ItemManager.haveItem2 1\n").ok()) << g.output;
    show(g, "SENSUPASSUP");
    for (const char* key :
         {"Tika3_Button5", "Tika3_Button3", "Tika3_Button2", "Tika3_Button4", "Tika3_Button1"})
        press(g, key);
    ASSERT_TRUE(g.replay("wait 1.2\nexpect shown Trail_SENSUPASSUP_5 true\n"
                         "expect picture Trail_SENSUPASSUP_1 art/parts/keys/tika3_5\n"
                         "expect picture Trail_SENSUPASSUP_5 art/parts/keys/tika3_1\n"
                         "tap PassOpen3\nexpect MoveManager.t3open 1\nexpect sound unlock\n")
                    .ok())
        << g.output;
    // The box is open: its view is gone, and the row with it.
    ASSERT_TRUE(g.replay("wait 0.3\nexpect shown Trail_SENSUPASSUP_1 false\n").ok()) << g.output;
}

}  // namespace
}  // namespace tatami
