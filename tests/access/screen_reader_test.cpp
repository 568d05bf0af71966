// The accessible list: the whole game can be won through it alone in both languages, it is built
// only when the screen changed, it says what changed, an activation taps only what a finger could,
// and the clues' words are the answers (turning each dial to the word its clue names opens the lock).
#include <gtest/gtest.h>

#include "access/walk.h"
#include "navigation/move_manager.h"
#include "support/test_game.h"

namespace tatami {
namespace {

using player::Language;

access::Words load_words() {
    access::Words w;
    std::string why;
    EXPECT_TRUE(w.load(test::game_data(), why)) << why;
    return w;
}

constexpr const char* kToFrontWall =
    "dt 0.015625\nload TitleScene\nwait 5.25\ntap NewGame\nwait 5\nframes 1\n";

int find(const access::ScreenReader& r, std::string_view name) {
    const auto& b = r.screen().buttons;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b[i].name == name) return static_cast<int>(i);
    return -1;
}

class AccessWalk : public testing::TestWithParam<Language> {};

TEST_P(AccessWalk, TheWholeGameIsWonThroughTheListAlone) {
    test::TestGame g;
    access::Words w = load_words();
    g.load("TitleScene");
    access::Walk walk;
    std::string error;
    ASSERT_TRUE(access::walk_game(
        *g.engine, [&](float dt) { g.host.step(dt); }, w, GetParam(), 100, walk, error))
        << error;
    EXPECT_TRUE(walk.finished);
    EXPECT_EQ(g.engine->scene_name(), "GameScene");
    EXPECT_GE(walk.hints.size(), 30u);
    for (const auto& h : walk.hints)
        for (const std::string& layer : h.layers) EXPECT_FALSE(layer.empty());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, AccessWalk, testing::Values(player::kEnglish, player::kJapanese));

TEST(ScreenReader, BuildsTheListOnlyWhenTheScreenChanged) {
    test::TestGame g;
    access::Words w = load_words();
    access::ScreenReader r(w);
    ASSERT_TRUE(g.replay(kToFrontWall).ok()) << g.output;
    EXPECT_TRUE(r.refresh(*g.engine));
    std::uint64_t gen = r.generation();
    g.frames(30);
    EXPECT_FALSE(r.refresh(*g.engine)) << "nothing on screen changed";
    EXPECT_EQ(r.generation(), gen);
    ASSERT_TRUE(g.replay("tap ADesk_Spot\n").ok()) << g.output;
    EXPECT_TRUE(r.refresh(*g.engine));
    EXPECT_EQ(r.screen().heading, "The desk");
    g.engine->services().prefs.set(g.engine->services().prefs.key(player::kLanguageKey), player::kJapanese);
    EXPECT_TRUE(r.refresh(*g.engine)) << "a change of language is a change of the words";
    EXPECT_EQ(r.screen().heading, "机");
}

TEST(ScreenReader, SaysWhatChanged) {
    struct Case {
        const char* before;  // run after reaching the front wall, before the list is read
        const char* script;  // then this
        const char* said;    // part of the announcement after it
    };
    const Case cases[] = {
        {"", "tap ADesk_Spot\n", "The desk"},
        {"",
         "tap AEpass_Spot\ntap Button1_Key2\nwait 0.25\ntap Button1_Key1\nwait 0.25\ntap Button1_Key1\nwait "
         "0.25\ntap Button1_Key1\nwait 0.25\ntap Button1_Key2\nwait 0.25\ntap Button1_Key2\nwait 0.25\ntap "
         "PassOpen2\nwait 0.3\n",
         "the painting opens"},
        {"", "tap Hint_Button\n", "Hint · where to look: The painting of a mountain on the front wall"},
        {"tap Hint_Button\n", "tap Hint_More\n", "Hint · what it needs: A white and a black button"},
        {"", "tap AAYukae_Spot\n", "six go stones, from the left: black, white, white, white, black, black"},
        {"", "set ItemManager.haveItem7 1\nframes 1\n", "found: Matches"},
        {"tap Settings_Button\n", "tap Settings_Row_Music\n", "music: Off"},
        {"set MoveManager.wallNo \"SYUZIPASSUP\"\ncall MoveManager.Display\nframes 1\n",
         "tap Change1_Dial1\n", "dial 1: triangle"},
    };
    for (const Case& c : cases) {
        test::TestGame g;
        access::Words w = load_words();
        access::ScreenReader r(w);
        ASSERT_TRUE(g.replay(kToFrontWall + std::string(c.before)).ok()) << g.output;
        r.refresh(*g.engine);
        ASSERT_TRUE(g.replay(std::string("dt 0.015625\n") + c.script).ok()) << c.script << g.output;
        r.refresh(*g.engine);
        EXPECT_NE(r.announcement().find(c.said), std::string::npos)
            << c.script << " said: " << r.announcement();
    }
}

TEST(ScreenReader, AnActivationTapsOnlyWhatAFingerCouldNow) {
    test::TestGame g;
    access::Words w = load_words();
    access::ScreenReader r(w);
    ASSERT_TRUE(g.replay(kToFrontWall).ok()) << g.output;
    r.refresh(*g.engine);
    int desk = find(r, "the desk");
    ASSERT_GE(desk, 0);
    // The hint panel opens over the view: the desk's button, read before, no longer takes the tap.
    ASSERT_TRUE(g.replay("tap Hint_Button\n").ok());
    EXPECT_FALSE(r.activate(*g.engine, static_cast<std::size_t>(desk)));
    g.frames(1);
    EXPECT_EQ(g.manager<MoveManager>("MoveManager").wallNo, "WALL_FRONT");
    // Read again, the list holds the panel's buttons only (and the music toggle above it).
    r.refresh(*g.engine);
    EXPECT_LT(find(r, "the desk"), 0);
    int close = find(r, "close the hint");
    ASSERT_GE(close, 0);
    EXPECT_TRUE(r.activate(*g.engine, static_cast<std::size_t>(close)));
    g.frames(1);
    r.refresh(*g.engine);
    desk = find(r, "the desk");
    ASSERT_GE(desk, 0);
    EXPECT_TRUE(r.activate(*g.engine, static_cast<std::size_t>(desk)));
    g.frames(1);
    EXPECT_EQ(g.manager<MoveManager>("MoveManager").wallNo, "DESK");
}

// Turning each dial of a dial lock until its spoken face is the word its clue gives, then pulling
// the handle, opens the lock: the clue's words are the answer the lock's table holds.
TEST(Clues, EachDialClueInWordsOpensItsLock) {
    struct Case {
        std::vector<const char*> clue_views;  // their words, joined, name the dials in order
        const char* puzzle_view;
        int lock;
        const char* setup;  // what the lock needs first
    };
    const Case cases[] = {
        {{"SYUZI"}, "SYUZIPASSUP", 1, ""},
        {{"item.38"}, "KENPASSUP", 4, "set ItemManager.haveItem1 1\n"},
        {{"ZABUTON1", "ZABUTON2", "ZABUTON3", "ZABUTON4", "ZABUTON5"},
         "ZABUTONPASSUP",
         6,
         "set ItemManager.nezi_In 1\n"},
        {{"TOUROU1", "TOUROU2", "TOUROU3", "TOUROU4"}, "TOUROUPASSUP", 10, ""},
        {{"TYOTIN"}, "TYOTINPASSUP", 13, ""},
        {{"DENKI"}, "DENKIPASSUP", 16, "set MoveManager.huneOk_In 1\n"},
    };
    for (const Case& c : cases) {
        test::TestGame g;
        access::Words w = load_words();
        access::ScreenReader r(w);
        ASSERT_TRUE(g.replay(kToFrontWall).ok()) << g.output;
        if (SceneObject* panel = g.engine->find("Panel3_Go")) panel->set_shown(true);  // the panel lit
        std::vector<std::string> faces;
        for (const char* v : c.clue_views) {
            std::string words = access::clue_words(w, player::kEnglish, *g.engine, v);
            ASSERT_NE(words.find(": "), std::string::npos) << v << ": " << words;
            std::string list = words.substr(words.find(": ") + 2);
            for (std::size_t at = 0; at <= list.size();) {
                std::size_t comma = list.find(", ", at);
                faces.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
                at = comma == std::string::npos ? list.size() + 1 : comma + 2;
            }
        }
        ASSERT_TRUE(g.replay(std::string(c.setup) + "set MoveManager.wallNo \"" + c.puzzle_view +
                             "\"\ncall MoveManager.Display\nframes 1\n")
                        .ok())
            << g.output;
        for (std::size_t d = 0; d < faces.size(); ++d) {
            std::string prefix = "dial " + std::to_string(d + 1) + ": ";
            for (int turn = 0; turn < 8; ++turn) {
                r.refresh(*g.engine);
                int at = -1;
                for (std::size_t i = 0; i < r.screen().buttons.size(); ++i)
                    if (r.screen().buttons[i].name.starts_with(prefix)) at = static_cast<int>(i);
                ASSERT_GE(at, 0) << c.puzzle_view << ": no " << prefix;
                if (r.screen().buttons[static_cast<std::size_t>(at)].name == prefix + faces[d]) break;
                ASSERT_TRUE(r.activate(*g.engine, static_cast<std::size_t>(at)));
                g.frames(1);
            }
        }
        r.refresh(*g.engine);
        int handle = find(r, "pull the handle");
        ASSERT_GE(handle, 0) << c.puzzle_view;
        ASSERT_TRUE(r.activate(*g.engine, static_cast<std::size_t>(handle)));
        g.frames(2);
        EXPECT_EQ(g.manager<MoveManager>("MoveManager").topen[c.lock], 1) << c.puzzle_view;
    }
}

}  // namespace
}  // namespace tatami
