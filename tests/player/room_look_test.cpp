// Every room look follows the rules' flags it names: hidden at the start, shown once its flags are
// raised, hidden again by its `unless` flag; each look's flags resolve to fields of the rules.
#include "player/room_look.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_game.h"

namespace tatami {
namespace {

std::string expect_shown(const RoomLook& l, bool on) {
    return "frames 1\nexpect shown " + l.Look_Go[0].get()->name + (on ? " true\n" : " false\n");
}

TEST(RoomLook, EveryLookFollowsItsFlags) {
    test::TestGame g;
    g.load("GameScene");
    SceneObject* holder = g.engine->find("RoomLooks");
    ASSERT_NE(holder, nullptr);
    int looks = 0;
    for (auto& b : holder->behaviours) {
        auto* l = dynamic_cast<RoomLook*>(b.get());
        if (!l) continue;
        ++looks;
        ASSERT_EQ(l->Look_Go.size(), 1u);
        ASSERT_NE(l->Look_Go[0].get(), nullptr) << l->flag;
        // a look with no flag of its own (a sign) shows from the start until its `unless`
        std::string s = "load GameScene\n" + expect_shown(*l, l->flag.empty() && l->also.empty());
        // a flag (or a list's entry, such as what a doll stand holds) shows it at its value only
        const std::string value = std::to_string(l->value), other = std::to_string(l->value + 1);
        if (!l->flag.empty()) s += "set " + l->flag + " " + value + "\n";
        if (!l->also.empty()) s += expect_shown(*l, false) + "set " + l->also + " 1\n";
        s += expect_shown(*l, true);
        if (!l->unless.empty()) s += "set " + l->unless + " 1\n" + expect_shown(*l, false);
        if (!l->flag.empty()) {
            s += "set " + l->flag + " " + other + "\n" + expect_shown(*l, false);
            s += "set " + l->flag + " " + value + "\n" + expect_shown(*l, l->unless.empty());
            s += "set " + l->flag + " 0\n" + expect_shown(*l, false);
        }
        test::TestGame run;
        EXPECT_TRUE(run.replay(s).ok()) << l->Look_Go[0].get()->name << ":\n" << s << run.output;
    }
    EXPECT_GT(looks, 0);
}

// A look whose flag names no field of the rules never shows (and the table above would see it).
TEST(RoomLook, AFlagThatResolvesToNothingShowsNothing) {
    test::TestGame g;
    g.load("GameScene");
    SceneObject* holder = g.engine->find("RoomLooks");
    ASSERT_NE(holder, nullptr);
    for (auto& b : holder->behaviours)
        if (auto* l = dynamic_cast<RoomLook*>(b.get())) {
            if (l->flag.empty()) continue;
            l->flag = "MoveManager.t99open";
            l->start();
            EXPECT_FALSE(l->holds());
        }
}

}  // namespace
}  // namespace tatami
