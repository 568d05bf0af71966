// Taps that come faster than the view changes are all kept: fast taps on an arrow turn as many
// views, in one frame or in frames that follow each other, and a second back tap soon after the
// first goes on backing out. Where the rules ignore taps (the fade wall, the blocker while a
// timed sequence runs) they stay ignored. Frames of a fixed dt.
#include <gtest/gtest.h>

#include <string>

#include "navigation/move_manager.h"
#include "support/test_game.h"

namespace tatami {
namespace {

struct FastTaps : ::testing::Test {
    test::TestGame g;
    MoveManager* mm = nullptr;
    void SetUp() override {
        g.load("GameScene");
        g.frames(1);
        mm = &g.manager<MoveManager>("MoveManager");
    }
    // A press on the centre of `control`, as the window queues one.
    void press(const std::string& control) {
        SceneObject* o = g.engine->find(control);
        ASSERT_TRUE(o) << control;
        Vec3 c = g.engine->control_centre(*o);
        g.engine->tap(c.x, c.y);
    }
};

TEST_F(FastTaps, EveryTapOnTheTurnArrowTurnsAView) {
    struct Case {
        int taps, frames_between;
        const char* lands;
    } cases[] = {
        {3, 0, "WALL_LEFT"},  // three presses queued before one frame
        {3, 1, "WALL_LEFT"},  // one a frame
        {2, 3, "WALL_BACK"},  // 50 ms apart
        {5, 1, "WALL_RIGHT"},
    };
    for (const Case& c : cases) {
        mm->wallNo = "WALL_FRONT";
        mm->Display();
        g.frames(2);
        for (int i = 0; i < c.taps; ++i) {
            press("TurnRight");
            if (c.frames_between) g.frames(c.frames_between);
        }
        g.frames(1);
        EXPECT_EQ(mm->wallNo, c.lands) << c.taps << " taps, " << c.frames_between << " frames apart";
    }
}

TEST_F(FastTaps, ASecondBackTapGoesOnBackingOut) {
    for (int between : {0, 1, 54}) {  // in the same frame, the next, 0.9 s later
        mm->wallNo = "SYUZIPASSUP";
        mm->Display();
        g.frames(2);
        press("BackArrow");
        if (between) g.frames(between);
        press("BackArrow");
        g.frames(1);
        EXPECT_EQ(mm->wallNo, "KAKEZIKUSP") << between << " frames apart";
    }
}

TEST_F(FastTaps, TheFadeWallStillTakesTheTapsMadeDuringTheFade) {
    mm->topen[9] = 1;
    mm->wallNo = "WALL_LEFT";
    mm->Display();
    g.frames(2, 1.0f / 64);
    press("AANiwa_Spot");
    g.frames(10, 1.0f / 64);  // halfway up the fade
    EXPECT_TRUE(g.engine->find("No_Back")->shown);
    press("BackArrow");
    press("TurnRight");
    press("TurnLeft");
    g.frames(64, 1.0f / 64);
    EXPECT_EQ(mm->wallNo, "NIWA");
    EXPECT_FALSE(g.engine->find("No_Back")->shown);
    press("BackArrow");  // after the fade, back works again
    g.frames(1, 1.0f / 64);
    EXPECT_EQ(mm->wallNo, "WALL_LEFT");
}

}  // namespace
}  // namespace tatami
