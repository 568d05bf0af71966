// A fade needs a length above 0: the scene data is refused, with the file and the path of the
// field, both when the scene loads and when lint checks it.
#include <gtest/gtest.h>

#include <fstream>

#include "support/test_game.h"

namespace tatami {
namespace {

struct FadeCase {
    const char* type;
    const char* fields;  // the behaviour's "fields" object
    bool loads;
};

class FadeTime : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeTime, IsCheckedAtLoad) {
    const FadeCase& c = GetParam();
    // The type and a hash of the fields give each case its own folder, so the three fadein cases
    // don't share one.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tatami-fade-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + c.type +
         std::to_string(std::hash<std::string>{}(c.fields)));
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine reads it. The behaviour sits on the second object, which gives the path checked below
    // its index 1.
    std::ofstream(dir / "scenes" / "Fade.json")
        << R"({"objects": [{"name": "Wall"}, {"name": "Wall2", "behaviours": [{"type": ")" << c.type
        << R"(", "fields": )" << c.fields << "}]}]}";
    // Calls the engine directly, because TestGame::load would fail the test on a scene that is
    // meant to be refused.
    test::TestGame g(dir);
    std::vector<LoadIssue> issues;
    bool ok = g.engine->load_scene("Fade", issues);
    std::vector<LoadIssue> linted = g.engine->check_scene("Fade");
    // Removed before the checks, so that an ASSERT returning early leaves no folder behind.
    std::filesystem::remove_all(dir);

    EXPECT_EQ(ok, c.loads);
    EXPECT_EQ(linted.size(), c.loads ? 0u : 1u);
    if (!c.loads) {
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].file, "Fade.json");
        EXPECT_EQ(issues[0].path, "/objects/1/behaviours/0/fields/fadetime");
        EXPECT_NE(issues[0].message.find("greater than 0"), std::string::npos) << issues[0].message;
        EXPECT_FALSE(issues[0].warning);
        EXPECT_EQ(linted[0].text(), issues[0].text());
    }
}

// A missing fadetime is refused like 0 and -1.5, under the same path; 0.01 shows that a very short
// fade still loads.
INSTANTIATE_TEST_SUITE_P(Fades, FadeTime,
                         ::testing::Values(FadeCase{"fadein", R"({"fadetime": 0})", false},
                                           FadeCase{"fadeout", R"({"fadetime": -1.5})", false},
                                           FadeCase{"fadein", R"({})", false},
                                           FadeCase{"fadeout", R"({"fadetime": 0.01})", true},
                                           FadeCase{"fadein", R"({"fadetime": 2})", true}));

}  // namespace
}  // namespace tatami
