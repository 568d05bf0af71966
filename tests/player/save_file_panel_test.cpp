// The settings' "Save to a file" and "Load from a file", tapped through the panel: the record goes
// out as the save file; a chosen file replaces the game only when it reads whole, and over a saved
// game only after Yes, also in the game scene, whose per-frame writes of the locks must not undo it.
#include "player/save_file_panel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/scene/engine.h"
#include "platform/store/save_file.h"
#include "support/test_game.h"

namespace tatami {
namespace {

RecordingSaveFiles& files(test::TestGame& g) {
    return dynamic_cast<RecordingSaveFiles&>(g.engine->services().save_files);
}

std::map<std::string, std::int32_t> sorted(const Entries& e) {
    return {e.begin(), e.end()};
}

void put(Store& s, const Entries& keys) {
    for (auto& [k, v] : keys) s.set(k, v);
    s.flush();
}

// The game a file brings: started, lock 2 and two items.
const Entries kFileGame = {{"KEY_DATE2", 1}, {"KEY_T2OPEN", 1}, {"KEY_HAVEITEM3", 1}, {"KEY_HAVEITEM4", 1}};
// The game saved here before: started, lock 1 open.
const Entries kHereGame = {{"KEY_DATE2", 1}, {"KEY_T1OPEN", 1}, {"KEY_HAVEITEM1", 1}};

std::string good_file() {
    MemoryStore s;
    put(s, kFileGame);
    return encode_save_file(s, 77);
}

TEST(SaveFilePanel, SaveToAFileHandsThePlatformTheRecord) {
    test::TestGame g;
    put(*g.store, kHereGame);
    g.load("TitleScene");
    ASSERT_TRUE(
        g.replay("wait 8\ntap Settings_Button\ntap Settings_Row_Save_File\nframes 1\n"
                 "expect visible Settings_File_Saved true\nexpect visible Settings_File_Failed false\n"
                 "tap Settings_File_Result\nframes 1\nexpect visible Settings_File_Result false\n")
            .ok())
        << g.output;
    ASSERT_EQ(files(g).kept.size(), 1u);
    SaveFileRead r = decode_save_file(files(g).kept[0]);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(sorted(r.keys), sorted(g.store->entries()));

    files(g).keeps = false;  // the platform could not keep it
    ASSERT_TRUE(g.replay("tap Settings_Row_Save_File\nframes 1\n"
                         "expect visible Settings_File_Failed true\n")
                    .ok())
        << g.output;
}

struct LoadCase {
    const char* what;
    const char* scene;  // where the panel is opened
    bool game_here;     // a game is saved here
    std::string file;   // the chosen file's text ("" with `error`)
    const char* error;
    const char* answer;   // "Yes", "No" or "" (no question expected)
    const char* message;  // the message shown at the end, "" for none
    bool replaced;        // the store holds the file's game afterwards
};

TEST(SaveFilePanel, LoadFromAFileReplacesAGameOnlyWhenItReadsWholeAndAfterYes) {
    const std::string good = good_file();
    std::string newer = good;
    newer.replace(newer.find("\"format\": 1"), 11, "\"format\": 2");
    std::string edited = good;
    edited.replace(edited.find("\"KEY_T2OPEN\": 1"), 15, "\"KEY_T2OPEN\": 0");
    const LoadCase cases[] = {
        {"nothing saved here: loaded at once", "TitleScene", false, good, "", "", "Settings_File_Loaded",
         true},
        {"a game here, Yes", "TitleScene", true, good, "", "Yes", "Settings_File_Loaded", true},
        {"a game here, No", "TitleScene", true, good, "", "No", "", false},
        {"in the game scene, Yes: the room's own writes do not undo it", "GameScene", true, good, "", "Yes",
         "Settings_File_Loaded", true},
        {"in the game scene, No", "GameScene", true, good, "", "No", "", false},
        {"damaged", "TitleScene", true, edited, "", "", "Settings_File_Damaged", false},
        {"another program's", "TitleScene", true, "{\"keys\": {}}", "", "", "Settings_File_Foreign", false},
        {"a newer version's", "GameScene", true, newer, "", "", "Settings_File_Newer", false},
        {"unreadable", "TitleScene", true, "", "cannot be read (Permission denied)", "",
         "Settings_File_Failed", false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestGame g;
        if (c.game_here) put(*g.store, kHereGame);
        g.load(c.scene);
        g.frames(2);
        const Entries before = g.store->entries();  // with the game scene's own keys
        std::string script = std::string(c.scene) == "TitleScene" ? "wait 8\n" : "ad close\nwait 1\n";
        script += "tap Settings_Button\ntap Settings_Row_Load_File\n";
        ASSERT_TRUE(g.replay(script).ok()) << g.output;
        EXPECT_EQ(files(g).asked, 1);
        if (*c.error)
            files(g).unreadable = c.error;
        else
            files(g).chosen = c.file;
        std::string then = "wait 0.5\n";
        if (*c.answer)
            then += "expect visible Settings_File_Question true\ntap Settings_File_" + std::string(c.answer) +
                    "\n";
        then += "wait 0.5\n";
        if (*c.message)
            then += "expect visible " + std::string(c.message) + " true\n";
        else
            then += "expect visible Settings_File_Result false\n";
        then += "expect visible Settings_File_Question false\n";
        ASSERT_TRUE(g.replay(then).ok()) << g.output;
        g.frames(2);
        EXPECT_EQ(sorted(g.store->entries()) == sorted(kFileGame), c.replaced) << "the store after";
        if (!c.replaced) {
            EXPECT_EQ(g.store->entries(), before) << "nothing changed";
        } else {
            EXPECT_EQ(g.engine->scene_name(), "TitleScene");
        }
    }
}

}  // namespace
}  // namespace tatami
