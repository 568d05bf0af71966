// The player's layer over the rules never takes a tap that a control below it is shown to take: a
// save notice lets every tap through to what lies beneath it (and goes at the tap), and a panel
// that takes every tap outside it is drawn above everything it blocks. A change of language
// changes every text on screen in the same frame, the notice's included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/save_notices.h"
#include "support/test_game.h"

namespace tatami {
namespace {

bool inside(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->parent)
        if (o == root) return true;
    return false;
}

// What a tap at the centre of every control on screen reaches now (nullptr: nothing).
std::vector<std::pair<const SceneObject*, const SceneObject*>> reached(Engine& e) {
    std::vector<std::pair<const SceneObject*, const SceneObject*>> r;
    for (const DrawItem& d : e.draw_list()) (void)d;  // the layout as drawn this frame
    std::vector<const SceneObject*> todo(e.roots().begin(), e.roots().end());
    while (!todo.empty()) {
        const SceneObject* o = todo.back();
        todo.pop_back();
        todo.insert(todo.end(), o->children.begin(), o->children.end());
        if (!o->control || !o->visible()) continue;
        Vec3 c = e.control_centre(*o);
        if (c.x < -360 || c.x >= 360 || c.y < -640 || c.y >= 640) continue;
        r.emplace_back(o, e.hit_test(c.x, c.y));
    }
    return r;
}

struct Screen {
    const char* what;
    const char* setup;  // replay lines from a fresh store
};

// Screens whose controls lie under the notice's place: the title's dialog (Yes, No), the walls
// (the turn arrows), a close-up (the back arrow), the item close-up.
const Screen kScreens[] = {
    {"the new-game dialog", "set store KEY_DATE2 1\nload TitleScene\nwait 7.75\ntap NewGame\n"},
    {"the title", "load TitleScene\nwait 7.75\n"},
    {"the front wall", "load GameScene\nframes 2\n"},
    {"a close-up", "load GameScene\nframes 2\ntap TurnRight\ntap AKakezikusp_Spot\n"},
    {"the item close-up",
     "set store KEY_HAVEITEM6 1\nload GameScene\nframes 2\ntap Item6_Icon\ntap About_Item_Open\n"},
};

TEST(NothingStealsATap, ASaveNoticeLetsEveryTapReachTheControlBeneath) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.what);
        test::TestGame g;
        SaveNotices notices(*g.engine);
        ASSERT_TRUE(g.replay(s.setup).ok()) << g.output;
        auto without = reached(*g.engine);
        ASSERT_FALSE(without.empty());
        notices.show(SaveNotice::CannotSave);
        g.frames(1);
        SceneObject* plate = g.engine->find(std::string(SaveNotices::kOverlay) + "_Plate");
        ASSERT_TRUE(plate && plate->visible());
        auto with = reached(*g.engine);
        ASSERT_EQ(with.size(), without.size());
        for (std::size_t i = 0; i < with.size(); ++i)
            EXPECT_EQ(with[i].second, without[i].second)
                << "a tap on " << with[i].first->name << " reaches "
                << (with[i].second ? with[i].second->name : "nothing") << " under the notice";
    }
}

TEST(NothingStealsATap, YesUnderANoticeStartsTheNewGameAndTheNoticeGoes) {
    test::TestGame g;
    SaveNotices notices(*g.engine);
    ASSERT_TRUE(g.replay("set store KEY_DATE2 1\nset store KEY_T1OPEN 1\nload TitleScene\nwait 7.75\n"
                         "tap NewGame\n")
                    .ok())
        << g.output;
    notices.show(SaveNotice::Restored);
    g.frames(1);
    EXPECT_TRUE(g.replay("tap NewGameCheck_Yes\nexpect shown Fadewall true\nexpect store KEY_T1OPEN absent\n"
                         "expect visible SaveNotice_Plate false\n")
                    .ok())
        << g.output;
    EXPECT_EQ(notices.showing(), SaveNotice::None);
}

struct Panel {
    const char* scene;
    const char* open;   // the replay lines that open it
    const char* panel;  // the object shown while it is open
    const char* back;   // its plate: taps on it are its own
};

const Panel kPanels[] = {
    {"TitleScene", "load TitleScene\nwait 7.75\ntap Settings_Button\n", "Settings_Panel",
     "Settings_Panel_Back"},
    {"GameScene", "load GameScene\nframes 2\ntap Settings_Button\n", "Settings_Panel", "Settings_Panel_Back"},
    {"GameScene", "load GameScene\nframes 2\ntap Hint_Button\n", "Hint_Panel", "Hint_Panel_Back"},
};

// Every control on screen outside the panel's plate: a tap at its centre reaches the panel, and the
// panel is drawn after everything of the scene it covers (only the overlays kept above every scene,
// the notice and the advertisement, come later).
TEST(NothingStealsATap, APanelThatTakesEveryTapOutsideItIsDrawnAboveAllItBlocks) {
    for (const Panel& p : kPanels) {
        SCOPED_TRACE(std::string(p.scene) + " " + p.panel);
        test::TestGame g;
        ASSERT_TRUE(g.replay(p.open).ok()) << g.output;
        Engine& e = *g.engine;
        const SceneObject* panel = e.find(p.panel);
        const SceneObject* back = e.find(p.back);
        ASSERT_TRUE(panel && back && panel->visible());
        int outside = 0;
        for (auto [control, hit] : reached(e)) {
            if (inside(control, back)) continue;
            ++outside;
            EXPECT_TRUE(inside(hit, panel)) << "a tap on " << control->name << " reaches "
                                            << (hit ? hit->name : "nothing") << " through the open panel";
        }
        EXPECT_GT(outside, 3);
        bool after = false;
        for (const DrawItem& d : e.draw_list()) {
            const SceneObject* top = d.obj;
            while (top->parent) top = top->parent;
            if (inside(d.obj, panel))
                after = true;
            else if (after && !top->on_top)
                ADD_FAILURE() << d.obj->name << " is drawn over the open panel";
        }
        EXPECT_TRUE(after);
    }
}

// Every picture drawn now that is a text in `lang`'s other language.
std::vector<std::string> other_language(Engine& e, const std::string& lang) {
    std::vector<std::string> r;
    for (const DrawItem& d : e.draw_list()) {
        const Picture* pic = d.obj->image.picture;
        if (!pic || pic->name.rfind("text/", 0) != 0) continue;
        if (pic->name.rfind("text/" + lang + "/", 0) != 0) r.push_back(d.obj->name + " (" + pic->name + ")");
    }
    return r;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + " ";
    return s;
}

// The language row's tap and then nothing more: in that same frame every text drawn is in the new
// language, on the title and in the game, with the settings open, a notice up, the hint panel.
TEST(LanguageSwitch, EveryTextOnScreenChangesInTheSameFrameTheNoticeIncluded) {
    for (const char* scene : {"TitleScene", "GameScene"}) {
        SCOPED_TRACE(scene);
        test::TestGame g;
        SaveNotices notices(*g.engine);
        ASSERT_TRUE(g.replay(std::string("load ") + scene + "\nwait 7.75\n").ok()) << g.output;
        notices.show(SaveNotice::SavingAgain);
        ASSERT_TRUE(g.replay("tap Settings_Button\n").ok()) << g.output;
        EXPECT_EQ(joined(other_language(*g.engine, "en")), "");
        ASSERT_TRUE(g.replay("tap Settings_Row_Language\n").ok()) << g.output;
        EXPECT_EQ(joined(other_language(*g.engine, "ja")), "") << "still in English after the switch";
        ASSERT_TRUE(g.replay("tap Settings_Close\n").ok()) << g.output;
        EXPECT_EQ(joined(other_language(*g.engine, "ja")), "");
        if (std::string(scene) == "GameScene") {
            ASSERT_TRUE(g.replay("tap Hint_Button\ntap Hint_More\n").ok()) << g.output;
            EXPECT_EQ(joined(other_language(*g.engine, "ja")), "");
        }
    }
}

}  // namespace
}  // namespace tatami
