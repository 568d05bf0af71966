// Data files another program may have put in the game's way: a pipe where the settings file or a
// scene file should be (opening it to read would wait forever for a writer), a file far too large
// to be one, objects nested thousands deep (read recursively, they would overflow the stack).
// Each is a clear error naming the file, found without blocking and without reading it all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "host/game_host.h"
#include "platform/scene/data_file.h"
#include "platform/settings.h"
#include "store/child.h"
#include "support/test_game.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;

TEST(HostileFiles, ASettingsFileThatIsMissingAPipeAFolderOrTooLargeIsAnErrorNotAHang) {
    test::TempDir dir("hostile");
    const fs::path good = test::game_data() / "settings.json";
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0644), 0);
    test::write_text(dir / "huge.json", "{\"storePage\": \"" + std::string(kMaxSettingsBytes, 'x') + "\"}");
    struct Case {
        fs::path base, user;
        const char* error;  // empty: none
    };
    const Case cases[] = {
        {dir / "pipe.json", {}, "pipe.json: cannot be read: it is not a regular file (a pipe)"},
        // The player's own file (--settings FILE) is said when it is not there or is no file.
        {good, dir / "pipe.json", "pipe.json: cannot be read: it is not a regular file (a pipe)"},
        {good, dir / "none.json", "none.json: cannot be read (No such file or directory)"},
        {good, dir.path, ": cannot be read: it is not a regular file (a folder)"},
        {dir / "huge.json", {}, "huge.json: is too large ("},
        {good, dir / "huge.json", "huge.json: is too large ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.string() + " + " + c.user.string());
        std::vector<std::string> errors;
        Settings::load(c.base, c.user, errors);
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{});
        }
    }
}

TEST(HostileFiles, ADataFileIsReadWholeUpToItsLimit) {
    test::TempDir dir("hostile");
    test::write_text(dir / "a.json", "{}");
    test::write_text(dir / "b.json", std::string(100, ' '));
    std::string out, why;
    EXPECT_TRUE(read_data_file(dir / "a.json", 2, out, why)) << why;
    EXPECT_EQ(out, "{}");
    EXPECT_FALSE(read_data_file(dir / "b.json", 99, out, why));
    EXPECT_NE(why.find("is too large (100 bytes; at most 99"), std::string::npos) << why;
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(read_data_file(dir.path, 99, out, why));
    EXPECT_NE(why.find("not a regular file (a folder)"), std::string::npos) << why;
    EXPECT_FALSE(read_data_file(dir / "none.json", 99, out, why));
    EXPECT_NE(why.find("cannot be read (No such file or directory)"), std::string::npos) << why;
}

// A scene whose objects nest `depth` deep.
std::string nested_scene(int depth) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"N" + std::to_string(i) + "\", \"children\": [";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

TEST(HostileFiles, AHostileSceneFileIsALoadErrorForTheGameAndForLint) {
    test::TempDir dir("hostile-scenes");
    fs::create_directories(dir / "scenes");
    test::write_text(dir / "settings.json", test::read_text(test::game_data() / "settings.json"));
    test::write_text(dir / "scenes" / "Deep.json", nested_scene(7000));
    test::write_text(dir / "scenes" / "Fine.json", nested_scene(90));
    ASSERT_EQ(::mkfifo((dir / "scenes" / "pipe.json").c_str(), 0644), 0);
    test::write_text(dir / "scenes" / "Piped.json", R"({"include": ["pipe.json"]})");
    test::write_text(dir / "scenes" / "Huge.json",
                     "{\"comment\": \"" + std::string(kMaxSceneFileBytes, 'x') + "\"}");
    struct Case {
        const char* scene;
        const char* error;  // empty: it loads
    };
    const Case cases[] = {
        {"Deep", "Deep.json: nests deeper than 200 levels"},
        {"Fine", ""},
        {"Piped", "cannot read scene file"},
        {"Huge", "is too large ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        GameHost host(dir.path, fixed_settings());
        std::vector<LoadIssue> issues;
        const bool loaded = host.load(c.scene, issues);
        std::string all;
        for (auto& i : issues) all += i.text() + "\n";
        EXPECT_EQ(loaded, !*c.error) << all;
        if (*c.error) {
            EXPECT_NE(all.find(c.error), std::string::npos) << all;
        }
    }
    std::string out;
    EXPECT_NE(test::run_game({"lint", "--data", dir.path.string()}, dir / "lint.log", &out), 0);
    EXPECT_NE(out.find("nests deeper than 200 levels"), std::string::npos) << out;
    EXPECT_NE(out.find("not a regular file (a pipe)"), std::string::npos) << out;
}

// A hints file the game cannot use: the hint panel says so (not "look around once more"), in the
// player's language, for each way the file is broken.
TEST(HostileFiles, AHintsFileTheGameCannotUseIsSaidInTheHintPanel) {
    const std::pair<const char*, const char*> broken[] = {
        {"not JSON", "{"}, {"the wrong types", R"({"hints": 5})"}, {"no hints", "{}"}};
    for (const auto& [what, text] : broken) {
        SCOPED_TRACE(what);
        test::TempDir dir("hints");
        for (const auto& e : fs::directory_iterator(test::game_data()))
            if (e.path().filename() != "hints.json")
                fs::create_symlink(fs::absolute(e.path()), dir / e.path().filename().string());
        test::write_text(dir / "hints.json", text);
        GameHost host(dir.path, fixed_settings());
        ASSERT_TRUE(host.load("GameScene", std::cerr));
        const char* script =
            "frames 1\ncall HintManager.Push_Hint\nexpect picture Hint_Text text/en/hint/unreadable\n"
            "call SettingsPanel.Push_Language\nframes 1\nexpect picture Hint_Text text/ja/hint/unreadable\n";
        std::ostringstream out;
        EXPECT_TRUE(host.replay(out).run("hints", script).ok()) << out.str();
    }
    // The game's own file offers hints as before.
    GameHost host(test::game_data(), fixed_settings());
    ASSERT_TRUE(host.load("GameScene", std::cerr));
    std::ostringstream out;
    EXPECT_FALSE(host.replay(out)
                     .run("hints",
                          "frames 1\ncall HintManager.Push_Hint\n"
                          "expect picture Hint_Text text/en/hint/unreadable\n")
                     .ok());
}

}  // namespace
}  // namespace tatami
