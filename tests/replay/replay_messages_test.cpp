// What a replay says about each command and expectation that does not hold or does not parse: one
// line "inline:LINE: ..." naming what was expected and what was found, counted as a failure or as
// a parse error. A table of one case per command and expectation.
#include <gtest/gtest.h>

#include "support/test_game.h"

namespace tatami {
namespace {

// One row makes one test, played in a game of its own, so a row that changes the scene cannot
// disturb the next. The "got" half of a message quotes the state GameScene has after one frame, so
// a change to that starting state changes these strings too.
struct MessageCase {
    const char* line;     // run on the game scene after its first frame
    const char* message;  // the line the replay prints for it (after "inline:3: ")
    // Chooses the result to look for: true wants the parse error flag and no failure counted,
    // false wants one failure and no parse error.
    bool parse_error;     // a line it cannot parse, not a failed expectation
};

class ReplayMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ReplayMessages, NameWhatWasExpectedAndWhatWasFound) {
    const MessageCase& c = GetParam();
    test::TestGame g;
    // The two lines put in front make c.line the third line of the script, which is the line
    // number checked below.
    ReplayResult r = g.replay(std::string("load GameScene\nframes 1\n") + c.line + "\n");
    EXPECT_EQ(r.parse_error, c.parse_error) << g.output;
    EXPECT_EQ(r.failed, c.parse_error ? 0 : 1) << g.output;
    // The load and frames lines must not count as passed expectations either.
    EXPECT_EQ(r.passed, 0) << g.output;
    // The whole output is compared, not searched, so a second message or a stray line fails the
    // row as well.
    EXPECT_EQ(g.output, std::string("inline:3: ") + c.message + "\n");
}

// A command that is badly written is a parse error, while a well-formed one whose target is
// lacking is a failure: "load" without its argument against "tap NoSuchThing". The store row uses
// 2147483648 because it is one more than the largest signed 32-bit integer. gtest numbers the rows
// by position, so a row inserted in the middle renumbers the tests after it.
INSTANTIATE_TEST_SUITE_P(
    Commands, ReplayMessages,
    ::testing::Values(
        MessageCase{"bogus", "cannot parse: unknown command \"bogus\"", true},
        MessageCase{"load", "cannot parse: \"load\" takes 1 argument(s)", true},
        MessageCase{"set \"x", "cannot parse: a quote is not closed", true},
        MessageCase{"tap NoSuchThing", "expected an object named \"NoSuchThing\", got none", false},
        MessageCase{"tap move", "expected move to have a control, got none", false},
        MessageCase{"call MoveManager.NoSuchOp",
                    "expected \"MoveManager\" to have a public operation \"NoSuchOp\", got none", false},
        MessageCase{"call MoveManager", "cannot parse: call takes MANAGER.OPERATION", true},
        MessageCase{"set MoveManager.wallNo 3", "cannot parse: text values are written in double quotes",
                    true},
        MessageCase{"set MoveManager.nothing 3",
                    "expected \"MoveManager\" to carry a field \"nothing\", got none", false},
        MessageCase{"set store KEY_X 2147483648", "cannot parse: a store value is a 32-bit integer", true},
        MessageCase{"set picture MoveManager none", "expected MoveManager to have an image, got none", false},
        MessageCase{"dt 0", "cannot parse: dt must be greater than 0", true},
        MessageCase{"frames -1", "cannot parse: frames takes a whole number", true},
        MessageCase{"wait x", "cannot parse: \"x\" is not a number", true},
        MessageCase{"ad open", "cannot parse: the only ad command is \"ad close\"", true},
        MessageCase{"expect", "cannot parse: expect what?", true},
        MessageCase{"expect nothing", "cannot parse: unknown expectation \"nothing\"", true}));

// Both kinds of result occur here too: indexing t1open is a parse error because the field is not a
// list, while a wrong value is a failure. A store key without a value reads "absent" and one that
// holds zero reads 0, as the KEY_NONE and KEY_T1OPEN rows show. The ad rows list the pending
// events in order, joined by commas.
INSTANTIATE_TEST_SUITE_P(
    Expectations, ReplayMessages,
    ::testing::Values(
        MessageCase{"expect shown move false", "expected move shown false, got true", false},
        MessageCase{"expect visible move maybe", "cannot parse: \"maybe\" is not true or false", true},
        MessageCase{"expect pos move 1 2 3", "expected pos of move (1, 2, 3), got (0, 0, 0)", false},
        MessageCase{"expect alpha move 1", "expected move to have an image, got none", false},
        MessageCase{"expect picture move none", "expected move to have an image, got none", false},
        MessageCase{"expect scene TitleScene", "expected scene TitleScene, got GameScene", false},
        MessageCase{"expect store KEY_T1OPEN 1", "expected store KEY_T1OPEN 1, got 0", false},
        MessageCase{"expect store KEY_NONE 1", "expected store KEY_NONE 1, got absent", false},
        MessageCase{"expect sound unlock", "expected sound unlock, got no pending sound", false},
        MessageCase{"expect sound no_clip", "expected a sound clip \"no_clip\", got none", false},
        MessageCase{"expect url https://x.example", "expected url https://x.example, got none pending",
                    false},
        MessageCase{"expect ad show-interstitial",
                    "expected ad show-interstitial, got create-banner, load-banner", false},
        MessageCase{"expect noad", "expected no ad event, got create-banner, load-banner", false},
        MessageCase{"expect MoveManager.t1open 1", "expected MoveManager.t1open 1, got 0", false},
        MessageCase{"expect MoveManager.t1open true", "expected MoveManager.t1open true, got 0", false},
        MessageCase{"expect MoveManager.wallNo \"DESK\"",
                    "expected MoveManager.wallNo \"DESK\", got \"WALL_FRONT\"", false},
        MessageCase{"expect MoveManager.t1open[0] 1", "cannot parse: MoveManager.t1open[0] is not a list",
                    true},
        MessageCase{"expect MoveManager.move none", "expected MoveManager.move none, got move", false}));

}  // namespace
}  // namespace tatami
