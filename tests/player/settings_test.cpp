// The settings panel: each row changes its setting at once, and the settings live apart from the
// progress record, so a new game (which empties the save) keeps them.
#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "player/language.h"
#include "support/test_game.h"

namespace tatami {
namespace {

TEST(Settings, EachRowTakesEffectAtOnce) {
    test::TestGame g;
    g.load("GameScene");
    g.frames(2);
    ASSERT_NE(g.audio.music, nullptr);  // the room's music
    ASSERT_TRUE(g.replay("tap Settings_Button\nexpect visible Settings_Panel true\n"
                         "expect picture Music_Value text/en/settings/on\n"
                         "tap Settings_Row_Music\nexpect picture Music_Value text/en/settings/off\n"
                         "tap Settings_Row_Sound\ntap Settings_Row_Hints\ntap Settings_Row_Language\n"
                         "expect picture Language_Value text/ja/settings/language_name\n"
                         "expect picture Settings_Label_Music text/ja/settings/music\n"
                         "tap Settings_Close\nframes 1\n"
                         "expect visible Settings_Panel false\nexpect visible Hint_Button false\n"
                         "expect picture Settings_Button_Label text/ja/ui/settings\n")
                    .ok())
        << g.output;
    EXPECT_EQ(g.audio.music, nullptr);  // music off: silence
    std::size_t played = g.audio.played.size();
    ASSERT_TRUE(g.replay("tap TurnRight\n").ok()) << g.output;  // a turn plays nothing either way
    ASSERT_TRUE(
        g.replay("tap AKakezikusp_Spot\ntap ASyuzipass_Spot\ntap ASyuzipassup_Spot\ntap Change1_Dial1\n")
            .ok())
        << g.output;
    EXPECT_EQ(g.audio.played.size(), played);  // sound effects off: the dial's click is not played
    Store& p = g.engine->services().prefs;
    EXPECT_EQ(p.get(player::kMusicKey, 1), 0);
    EXPECT_EQ(p.get(player::kSoundKey, 1), 0);
    EXPECT_EQ(p.get(player::kHintsKey, 1), 0);
    EXPECT_EQ(p.get(player::kLanguageKey, 0), player::kJapanese);
}

TEST(Settings, ANewGameKeepsThem) {
    test::TestGame g;
    g.engine->services().prefs.set(player::kMusicKey, 0);
    g.engine->services().prefs.set(player::kLanguageKey, player::kJapanese);
    ASSERT_TRUE(g.replay("set store KEY_DATE2 1\nset store KEY_T1OPEN 1\nload TitleScene\nwait 5.25\n"
                         "call TitleManager.PushNewGame\ncall TitleManager.NewGameCheck_Yes\nframes 1\n"
                         "expect store KEY_T1OPEN absent\n")
                    .ok())
        << g.output;
    EXPECT_EQ(g.engine->services().prefs.get(player::kMusicKey, 1), 0);
    EXPECT_EQ(g.engine->services().prefs.get(player::kLanguageKey, 0), player::kJapanese);
    EXPECT_FALSE(g.engine->services().audio.music_on);
}

}  // namespace
}  // namespace tatami
