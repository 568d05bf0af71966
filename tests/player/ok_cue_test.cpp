// Every lock with an OK button, played by taps: the OK lights and clicks softly once the code it
// confirms is right, a handle that stays shut (before OK, or with a wrong code) gets the dull
// click, and the handle that opens gets neither. The clicks are presentation sounds: the rules'
// sounds a replay hears stay what they were.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "support/test_game.h"

namespace tatami {
namespace {

struct OkLock {
    int lock;
    const char* view;   // the panel
    const char* ok;     // the OK control
    const char* lit;    // its ring
    const char* setup;  // what the lock waits for besides its code
    const char* wrong;  // taps that leave a wrong code
    const char* right;  // taps that then make it right
    bool handle_alone;  // the right code opens the handle without OK
};

const OkLock kOkLocks[] = {
    // The red chest: its dials are judged on every turn, so OK only confirms what they show.
    {1, "SYUZIPASSUP", "Change1_OkButton", "Change1_OkLit", "", "tap Change1_Dial1\n",
     "tap Change1_Dial1\ntap Change1_Dial2\ntap Change1_Dial2\ntap Change1_Dial2\ntap Change1_Dial3\n", true},
    // The lacquer box: its switches are judged by OK alone.
    {8, "SUSIPASSUP", "Change4_OkButton", "Change4_OkLit", "set MoveManager.t6open 1\n",
     "tap Change4_Switch1\ntap Change4_Switch2\n",
     "tap Change4_Switch2\ntap Change4_Switch3\ntap Change4_Switch5\ntap Change4_Switch7\n", false},
};

std::size_t count(const std::vector<const Clip*>& cues, const std::string& name) {
    std::size_t n = 0;
    for (const Clip* c : cues) n += c->name == name;
    return n;
}

TEST(OkCue, EveryLockWithAnOkShowsARightCodeAndAHandleThatStaysShut) {
    for (const OkLock& l : kOkLocks) {
        SCOPED_TRACE("lock " + std::to_string(l.lock));
        test::TestGame g;
        std::string lock = std::to_string(l.lock), ok = l.ok, lit = l.lit;
        ReplayResult r = g.replay(
            std::string("load GameScene\nframes 1\ndt 0.015625\n") + l.setup + "set MoveManager.wallNo \"" +
            l.view + "\"\ncall MoveManager.Display\nframes 1\n" + l.wrong + "tap " + ok + "\nexpect shown " +
            lit + " false\nwait 0.3\ntap PassOpen" + lock + "\nexpect MoveManager.t" + lock + "open 0\n");
        ASSERT_TRUE(r.ok()) << g.output;
        EXPECT_EQ(count(g.audio.cues, "accept"), 0u) << "a wrong code lights the OK";
        EXPECT_EQ(count(g.audio.cues, "dull"), 1u) << "the handle with a wrong code";

        // The right code, the handle before OK.
        r = g.replay(std::string("wait 0.4\n") + l.right + "tap PassOpen" + lock + "\nexpect MoveManager.t" +
                     lock + "open " + (l.handle_alone ? "1" : "0") + "\n");
        ASSERT_TRUE(r.ok()) << g.output;
        if (l.handle_alone) {
            EXPECT_EQ(count(g.audio.cues, "dull"), 1u) << "the handle that opens";
            continue;
        }
        EXPECT_EQ(count(g.audio.cues, "dull"), 2u) << "the handle before OK stays shut: the dull click";

        // OK: the ring lights and fades, a soft click; then the handle opens, no dull click.
        r = g.replay("wait 0.4\ntap " + ok + "\nexpect shown " + lit + " true\nexpect sound push1\n" +
                     "wait 0.3\nexpect shown " + lit + " true\nwait 0.6\nexpect shown " + lit +
                     " false\ntap PassOpen" + lock + "\nexpect MoveManager.t" + lock +
                     "open 1\nexpect sound unlock\n");
        ASSERT_TRUE(r.ok()) << g.output;
        EXPECT_EQ(count(g.audio.cues, "accept"), 1u);
        EXPECT_EQ(count(g.audio.cues, "dull"), 2u);
        for (const Clip* c : g.audio.played) EXPECT_TRUE(c->name != "accept" && c->name != "dull");
    }
}

// The red chest's OK with its dials right lights too, and so after a return with back (the
// signal cleared, the dials still showing the answer the handle opens on).
TEST(OkCue, TheRedChestsOkLightsForTheDialsItShowsAfterAReturn) {
    test::TestGame g;
    ReplayResult r = g.replay(R"(load GameScene
frames 1
set MoveManager.wallNo "SYUZIPASSUP"
call MoveManager.Display
frames 1
tap Change1_OkButton
expect shown Change1_OkLit false
tap Change1_Dial1
tap Change1_Dial1
tap Change1_Dial2
tap Change1_Dial2
tap Change1_Dial2
tap Change1_Dial3
tap Change1_OkButton
expect shown Change1_OkLit true
call MoveManager.PushButtonBack
wait 1
expect ButtonPassManager.buttonNo 0
set MoveManager.wallNo "SYUZIPASSUP"
call MoveManager.Display
frames 1
tap Change1_OkButton
expect shown Change1_OkLit true
)");
    ASSERT_TRUE(r.ok()) << g.output;
    EXPECT_EQ(count(g.audio.cues, "accept"), 2u);
}

// The table holds every OK the game scene has: each control bound to a confirm of the board.
TEST(OkCue, TheTableHoldsEveryOkButtonOfTheGame) {
    test::TestGame g;
    g.load("GameScene");
    std::set<std::string> found, listed;
    std::function<void(const SceneObject*)> walk = [&](const SceneObject* o) {
        if (o->control)
            for (const Binding& b : o->control->bindings)
                if (b.label == "ButtonPassManager.AAPush_OK" || b.label == "ButtonPassManager.AChange4_Ok")
                    found.insert(o->name);
        for (const SceneObject* c : o->children) walk(c);
    };
    for (const SceneObject* r : g.engine->roots()) walk(r);
    for (const OkLock& l : kOkLocks) listed.insert(l.ok);
    EXPECT_EQ(found, listed);
}

}  // namespace
}  // namespace tatami
