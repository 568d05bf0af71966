// Keys as taps: each key finds the controls bound to its operation when the scene loads and taps
// the first one that a tap at its centre would reach, so hidden, covered or clipped-out controls
// do nothing.
#include <gtest/gtest.h>

#include "platform/scene/key_controls.h"
#include "support/test_game.h"

namespace tatami {
namespace {

std::vector<std::string>* g_taps = nullptr;

class KeyProbe : public Behaviour {
  public:
    static void describe(TypeBuilder<KeyProbe>& t) {
        t.op("PushButtonLeft", &KeyProbe::Log<0>)
            .op("PushButtonRight", &KeyProbe::Log<1>)
            .op("PushButtonBack", &KeyProbe::Log<2>)
            .op("PushItem1sentaku", &KeyProbe::Log<3>)
            .op("PushItem2sentaku", &KeyProbe::Log<4>)
            .op("PushItem10sentaku", &KeyProbe::Log<5>)
            .op("Other", &KeyProbe::Log<6>);
    }
    template <int N>
    void Log() {
        static const char* names[] = {"Left", "Right", "Back", "Item1", "Item2", "Item10", "Other"};
        g_taps->push_back(object()->name + "." + names[N]);
    }
};

struct Keys : ::testing::Test {
    std::vector<std::string> taps;
    test::TestGame g{std::filesystem::path(TATAMI_TEST_DATA).parent_path() / "platform" / "data"};
    KeyControls keys;
    Keys() {
        g_taps = &taps;
        g.engine->registry().add<KeyProbe>("KeyProbe");
        g.load("Keys");
        keys.resolve(*g.engine);
    }
    ~Keys() override { g_taps = nullptr; }
    // Presses a key and runs the frame that delivers its tap; returns what ran.
    std::vector<std::string> press(KeyAction a) {
        taps.clear();
        keys.press(*g.engine, a);
        g.frames(1);
        return taps;
    }
};

using V = std::vector<std::string>;

TEST_F(Keys, FindsEveryControlOfAnOperationAtLoad) {
    auto names = [&](KeyAction a) {
        V out;
        for (const ObjRef& r : keys.controls(a)) out.push_back(r->name);
        return out;
    };
    EXPECT_EQ(names(KeyAction::Left), V{"Left"});
    EXPECT_EQ(names(KeyAction::Right), (V{"RightHidden", "RightShown"}));
    EXPECT_EQ(names(KeyAction::Slot10), V{"Slot10"});
    EXPECT_EQ(names(KeyAction::Slot3), V{});
}

TEST_F(Keys, EachKeyTapsTheControlATapWouldReach) {
    struct Case {
        KeyAction key;
        V ran;
    } cases[] = {
        {KeyAction::Left, {"MoveManager.Left"}},
        {KeyAction::Right, {"MoveManager.Right"}},  // the hidden one is passed over
        {KeyAction::Back, {}},                      // covered: the key never taps what is on top
        {KeyAction::Slot1, {"ItemManager.Item1"}},
        {KeyAction::Slot2, {}},                                            // outside its clip: nothing
        {KeyAction::Slot3, {}},                                            // no control at all
        {KeyAction::Slot10, {"ItemManager.Other", "ItemManager.Item10"}},  // every binding, in order
    };
    for (const Case& c : cases) EXPECT_EQ(press(c.key), c.ran) << static_cast<int>(c.key);
}

TEST_F(Keys, AHiddenControlDoesNotActAndTheCoverGoingAwayUncoversTheBackArrow) {
    g.engine->find("RightShown")->set_shown(false);
    EXPECT_EQ(press(KeyAction::Right), V{});
    g.engine->find("Cover")->set_shown(false);
    EXPECT_EQ(press(KeyAction::Back), V{"MoveManager.Back"});
}

TEST_F(Keys, AReloadedSceneNeedsItsControlsFoundAgain) {
    g.load("Keys");
    EXPECT_EQ(press(KeyAction::Left), V{});  // the old scene's controls have ended
    keys.resolve(*g.engine);
    EXPECT_EQ(press(KeyAction::Left), V{"MoveManager.Left"});
}

}  // namespace
}  // namespace tatami
