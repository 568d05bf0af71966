// Found by the replay fuzzer: a scene name with a NUL byte in it ("load \0GameScene") opened the
// scenes folder itself, and reading a folder throws inside the JSON parser, which ended the game.
// The same held for an include naming a folder and for a settings file that is a folder. Each is
// now a load error naming the file.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/settings.h"
#include "store/child.h"
#include "support/test_game.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* scene;  // written as data/scenes/<scene>.json, when `text` is given
    const char* text;
    const char* says;
};

class FolderInputs : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderInputs, AreLoadErrorsNotACrash) {
    const FolderCase& c = GetParam();
    test::TempDir dir("folders");
    fs::create_directories(dir / "scenes/frag");
    if (c.text) test::write_text(dir / "scenes" / (std::string(c.scene) + ".json"), c.text);
    test::TestGame g(dir.path);
    std::vector<LoadIssue> issues;
    std::string name(c.scene, std::strlen(c.scene) + (c.text ? 0 : 1));  // keeps a NUL in the name
    if (!c.text) name += "Frag";
    EXPECT_FALSE(g.engine->load_scene(name, issues));
    std::string all;
    for (auto& i : issues) all += i.text() + "\n";
    EXPECT_NE(all.find(c.says), std::string::npos) << all;
    EXPECT_FALSE(g.engine->check_scene(name).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FolderInputs,
    ::testing::Values(FolderCase{"Inc", R"({"include": ["frag"]})", "cannot read scene file"},
                      FolderCase{"Inc2", R"({"include": ["frag/"]})", "cannot read scene file"},
                      FolderCase{"Inc3", "{\"include\": [\"frag\\u0000x\"]}",
                                 "must be a path under data/scenes"},
                      FolderCase{"", nullptr, "not a scene name"}));

TEST(FolderInputs, ASettingsFileThatIsAFolderIsAnError) {
    test::TempDir dir("folders");
    test::write_text(dir / "settings.json", test::read_text(test::game_data() / "settings.json"));
    fs::create_directories(dir / "user");
    for (auto [base, user] :
         {std::pair{dir.path, fs::path()}, std::pair{dir / "settings.json", dir / "user"}}) {
        std::vector<std::string> errors;
        Settings::load(base, user, errors);
        // The data's own file and the one the player named (--settings FILE) alike.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cannot be read: it is not a regular file (a folder)"), std::string::npos)
            << errors[0];
    }
}

}  // namespace
}  // namespace tatami
