// The lint's coverage of the accessible list: the shipped words name every control a tap can
// reach in both scenes and describe every clue; a name or clue taken out is reported where it is
// missing, in the language it is missing from.
#include "access/access_lint.h"

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace tatami {
namespace {

std::vector<LoadIssue> lint_with(access::Words& w) {
    test::TestGame g;
    std::vector<LoadIssue> out;
    access::lint_words(w, out);
    for (const char* scene : {"TitleScene", "GameScene"}) {
        std::vector<LoadIssue> load;
        EXPECT_TRUE(g.engine->build_scene_for_check(scene, load)) << scene;
        access::lint_names(*g.engine, w, out);
    }
    return out;
}

bool reported(const std::vector<LoadIssue>& out, std::string_view file, std::string_view what) {
    for (const LoadIssue& i : out)
        if (i.text().find(what) != std::string::npos &&
            (file.empty() || i.text().find(file) != std::string::npos))
            return true;
    return false;
}

TEST(AccessLint, TheShippedWordsNameEveryControlAndClue) {
    access::Words w;
    std::string why;
    ASSERT_TRUE(w.load(test::game_data(), why)) << why;
    std::vector<LoadIssue> out = lint_with(w);
    for (const LoadIssue& i : out) ADD_FAILURE() << i.text();
}

TEST(AccessLint, FindsEachPlantedMissingName) {
    struct Case {
        player::Language lang;
        const char* key;   // taken out of the words
        const char* file;  // where the lint must say so
        const char* what;
    };
    const Case cases[] = {
        {player::kJapanese, "control.TurnLeft", "navigation.json", "TurnLeft has no name"},
        {player::kEnglish, "control.Change1_Dial{n}", "puzzles.json", "Change1_Dial2 has no name"},
        {player::kEnglish, "control.NewGame", "TitleScene.json", "NewGame has no name"},
        {player::kJapanese, "view.KENPASS", "navigation.json", "AKenpass_Spot has no name"},
        {player::kEnglish, "item.name.12", "inventory_views.json", "Item12_Ari has no name"},
        {player::kJapanese, "clue.SYUZI", "spoken/ja.json", "/clue.SYUZI: no words for this clue"},
        {player::kEnglish, "view.DESK", "spoken/en.json", "/view.DESK: no heading"},
        {player::kEnglish, "control.AdStandIn_Close", "spoken/en.json", "advertisement's close control"},
    };
    for (const Case& c : cases) {
        access::Words w;
        std::string why;
        ASSERT_TRUE(w.load(test::game_data(), why)) << why;
        w.put(c.lang, c.key, "");
        std::vector<LoadIssue> out = lint_with(w);
        EXPECT_TRUE(reported(out, c.file, c.what)) << c.key << ": " << out.size() << " issues";
    }
}

}  // namespace
}  // namespace tatami
