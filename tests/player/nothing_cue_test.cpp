// A tap the rules answer with nothing sounds a dull click as a presentation sound: the output plays
// it, the player's sound switch silences it like any clip, and the recording keeps it apart from
// the rules' sounds, so a replay's `expect sound` and `expect nosound` hear only the rules.
#include <gtest/gtest.h>

#include <string>

#include "support/test_game.h"

namespace tatami {
namespace {

TEST(NothingCue, PresentationSoundsGoThroughTheSoundSwitchAndStayApartFromTheRulesSounds) {
    Clip rule{0, "push2", {}}, cue{1, "dull", {}};
    struct Case {
        bool sound_on;
        std::size_t played, cues;
    };
    for (const Case& c : {Case{true, 1, 1}, Case{false, 0, 0}}) {
        RecordingAudio rec;
        AudioGate gate(&rec);
        gate.sound_on = c.sound_on;
        AudioSource src{&gate};
        src.play(&rule);
        src.play_cue(&cue);
        EXPECT_EQ(rec.played.size(), c.played) << "sound " << c.sound_on;
        ASSERT_EQ(rec.cues.size(), c.cues) << "sound " << c.sound_on;
        if (c.played) {
            EXPECT_EQ(rec.played[0], &rule);
        }
        if (c.cues) {
            EXPECT_EQ(rec.cues[0], &cue);
        }
    }
}

// The game: lock 1's handle with the dials unset clicks, the handle that opens does not, an item
// where it does not fit clicks again; the rules' sounds the replay hears stay what they were.
TEST(NothingCue, AHandleThatStaysShutAndAnItemThatDoesNotFitClickDully) {
    test::TestGame g;
    ReplayResult r = g.replay(R"(load GameScene
frames 1
dt 0.015625
set MoveManager.wallNo "SYUZIPASSUP"
call MoveManager.Display
frames 1
tap PassOpen1
expect MoveManager.t1open 0
expect nosound
)");
    ASSERT_TRUE(r.ok()) << g.output;
    ASSERT_EQ(g.audio.cues.size(), 1u);
    EXPECT_EQ(g.audio.cues[0]->name, "dull");
    for (const Clip* c : g.audio.played) EXPECT_NE(c->name, "dull");

    r = g.replay(R"(wait 0.4
tap Change1_Dial1
tap Change1_Dial1
tap Change1_Dial2
tap Change1_Dial2
tap Change1_Dial2
tap Change1_Dial3
expect sound push2
tap PassOpen1
expect MoveManager.t1open 1
)");
    ASSERT_TRUE(r.ok()) << g.output;
    EXPECT_EQ(g.audio.cues.size(), 1u) << "the handle that opens clicks";

    r = g.replay(R"(set ItemManager.haveItem2 1
set MoveManager.wallNo "HUSUMAUP"
call MoveManager.Display
frames 1
tap Item2_Icon
tap Use_Nezi
expect ItemManager.nezi_In 0
)");
    ASSERT_TRUE(r.ok()) << g.output;
    EXPECT_EQ(g.audio.cues.size(), 2u);
    for (const Clip* c : g.audio.played) EXPECT_NE(c->name, "dull");

    g.engine->services().audio.sound_on = false;
    r = g.replay("wait 0.4\ntap Use_Nezi\nexpect ItemManager.nezi_In 0\n");
    ASSERT_TRUE(r.ok()) << g.output;
    EXPECT_EQ(g.audio.cues.size(), 2u) << "the sound switch off still clicks";
}

}  // namespace
}  // namespace tatami
