// Reduce motion (the settings' "Calm motion" row): the ripple of a tap is over sooner, and nothing
// of the rules moves with it: every replay of the suite passes with it on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/scene/engine.h"
#include "player/language.h"
#include "support/test_game.h"

namespace tatami {
namespace {

TEST(CalmMotion, TheRowShortensTheRippleOfATap) {
    test::TestGame g;
    g.load("GameScene");
    g.frames(2);
    EXPECT_EQ(g.engine->tap_mark_seconds(), Engine::kTapMarkSeconds);
    ASSERT_TRUE(g.replay("tap Settings_Button\nexpect picture Motion_Value text/en/settings/off\n"
                         "tap Settings_Row_Motion\nexpect picture Motion_Value text/en/settings/on\n"
                         "tap Settings_Close\n")
                    .ok())
        << g.output;
    EXPECT_EQ(g.engine->prefs().get(player::kMotionKey, 0), 1);
    EXPECT_EQ(g.engine->tap_mark_seconds(), Engine::kTapMarkSecondsCalm);
    // A tap's ripple: gone after the calm length, where the full one would still run.
    g.engine->tap(0, -600);
    g.frames(1, 1.0f / 64);
    EXPECT_TRUE(g.engine->tap_mark_running());
    g.frames(10, 1.0f / 64);  // 0.17 s
    EXPECT_FALSE(g.engine->tap_mark_running());
    ASSERT_TRUE(g.replay("tap Settings_Button\ntap Settings_Row_Motion\ntap Settings_Close\n").ok());
    EXPECT_EQ(g.engine->tap_mark_seconds(), Engine::kTapMarkSeconds);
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
        g.engine->prefs().set(g.engine->prefs().key(player::kMotionKey), 1);
        EXPECT_TRUE(g.replay(text.str()).ok()) << entry.path() << ": " << g.output;
        EXPECT_EQ(g.engine->tap_mark_seconds(), Engine::kTapMarkSecondsCalm) << entry.path();
    }
    EXPECT_GE(scripts, 30);
}

}  // namespace
}  // namespace tatami
