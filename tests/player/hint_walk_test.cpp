// The hints alone win the game: from New game on an empty record, a player who at every step asks
// for a hint, reads its three layers and does what the last one says, each time walking back to
// the front wall first, reaches the ending. Every step's "done" and "sets" flags are checked
// after its solution, so a hint whose flags do not say what its solution does fails here.
#include <gtest/gtest.h>

#include "navigation/move_manager.h"
#include "player/hint_manager.h"
#include "player/text_label.h"
#include "support/test_game.h"

namespace tatami {
namespace {

constexpr const char* kDt = "dt 0.015625\n";  // frames of 1/64 s, as the whole-game replay

bool on_wall(const std::string& v) {
    return v == "WALL_FRONT" || v == "WALL_RIGHT" || v == "WALL_BACK" || v == "WALL_LEFT";
}

TEST(HintWalk, TakingTheFirstHintsSolutionEveryTimeReachesTheEnding) {
    test::TestGame g;
    ASSERT_TRUE(g.replay(std::string(kDt) + "load TitleScene\nwait 5.25\ntap NewGame\nwait 5\nframes 1\n"
                                            "expect scene GameScene\n")
                    .ok())
        << g.output;
    bool ended = false;
    std::vector<std::string> taken;
    for (int step = 0; step < 60 && !ended; ++step) {
        auto& mm = g.manager<MoveManager>("MoveManager");
        auto& hm = g.manager<HintManager>("HintManager");
        // Back to the front wall, as a player would: the back arrow, then turning.
        for (int i = 0; i < 12 && !on_wall(mm.wallNo); ++i)
            g.replay(std::string(kDt) + "tap BackArrow\nwait 1.2\n");
        for (int i = 0; i < 4 && mm.wallNo != "WALL_FRONT"; ++i)
            g.replay(std::string(kDt) + "tap TurnRight\n");
        ASSERT_EQ(mm.wallNo, "WALL_FRONT") << "after " << (taken.empty() ? "the start" : taken.back());
        int i = hm.current();
        ASSERT_GE(i, 0) << "no hint applies after " << (taken.empty() ? "the start" : taken.back());
        const player::Hint& h = hm.hints()[i];
        taken.push_back(h.id);
        // Ask for it and read down to the solution.
        ASSERT_TRUE(g.replay(std::string(kDt) +
                             "tap Hint_Button\ntap Hint_More\ntap Hint_More\n"
                             "expect HintManager.layer_In 2\nexpect visible Hint_More false\n"
                             "expect picture Hint_Text text/en/hint/" +
                             h.id + "/how\ntap Hint_Close\n")
                        .ok())
            << h.id << ": " << g.output;
        std::string script = kDt;
        for (const std::string& line : h.solution) script += line + "\n";
        ASSERT_TRUE(g.replay(script).ok()) << h.id << "'s solution: " << g.output;
        if (h.ending) {
            ended = true;
            break;
        }
        std::vector<std::string> raised = h.sets;
        raised.push_back(h.done);
        for (const std::string& f : raised) {
            std::int32_t* v = HintManager::resolve_flag(*g.engine, f);
            ASSERT_TRUE(v) << f;
            EXPECT_EQ(*v, 1) << h.id << "'s solution leaves " << f << " at 0";
        }
    }
    ASSERT_TRUE(ended) << "the hints stopped after " << taken.size() << " steps";
    // The ending runs to its closing screen.
    EXPECT_TRUE(g.replay(std::string(kDt) + "expect visible OPENURL_Gamen true\n").ok()) << g.output;
    EXPECT_GE(taken.size(), 30u);
}

}  // namespace
}  // namespace tatami
