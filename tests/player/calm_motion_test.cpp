// Reduce motion (the settings' "Calm motion" row): the ripple of a tap is over sooner, and nothing
// of the rules moves with it: every replay of the suite passes with it on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/scene/engine.h"
#ifdef TATAMI_HAVE_WINDOW
#include "platform/sdl/window_ripple.h"
#endif
#include "player/language.h"
#include "support/test_game.h"

namespace tatami {
namespace {

TEST(CalmMotion, TheRowShortensTheRippleOfATap) {
    test::TestGame g;
    g.load("GameScene");
    g.frames(2);
    const TapLook& look = g.engine->services().tap_look;
    EXPECT_EQ(look.ripple_seconds(), TapLook::kRippleSeconds);
    ASSERT_TRUE(g.replay("tap Settings_Button\nexpect picture Motion_Value text/en/settings/off\n"
                         "tap Settings_Row_Motion\nexpect picture Motion_Value text/en/settings/on\n"
                         "tap Settings_Close\n")
                    .ok())
        << g.output;
    EXPECT_EQ(g.engine->services().prefs.get(player::kMotionKey, 0), 1);
    EXPECT_EQ(look.ripple_seconds(), TapLook::kRippleSecondsCalm);
#ifdef TATAMI_HAVE_WINDOW
    // A tap's ripple as the window draws it: gone after the calm length, where the full one would
    // still run.
    TapRipple ripple(*g.engine);
    g.engine->tap(0, -600);
    g.frames(1, 1.0f / 64);
    EXPECT_TRUE(ripple.running());
    g.frames(10, 1.0f / 64);  // 0.17 s
    EXPECT_FALSE(ripple.running());
    ASSERT_TRUE(g.replay("tap Settings_Button\ntap Settings_Row_Motion\ntap Settings_Close\n").ok());
    EXPECT_EQ(look.ripple_seconds(), TapLook::kRippleSeconds);
    g.engine->tap(0, -600);
    g.frames(11, 1.0f / 64);
    EXPECT_TRUE(ripple.running());
#else
    ASSERT_TRUE(g.replay("tap Settings_Button\ntap Settings_Row_Motion\ntap Settings_Close\n").ok());
    EXPECT_EQ(look.ripple_seconds(), TapLook::kRippleSeconds);
#endif
}

TEST(CalmMotion, EveryReplayPassesWithIt) {
    const std::filesystem::path tests = std::filesystem::path(TATAMI_TEST_DATA).parent_path();
    int scripts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tests)) {
        if (entry.path().extension() != ".replay") continue;
        ++scripts;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        test::TestGame g;
        g.engine->services().prefs.set(g.engine->services().prefs.key(player::kMotionKey), 1);
        EXPECT_TRUE(g.replay(text.str()).ok()) << entry.path() << ": " << g.output;
        EXPECT_EQ(g.engine->services().tap_look.ripple_seconds(), TapLook::kRippleSecondsCalm)
            << entry.path();
    }
    EXPECT_GE(scripts, 30);
}

}  // namespace
}  // namespace tatami
