// tatami lint on copies of the shipped data, each with one fault: the problem is named with its
// file and JSON path, and every problem of a copy with several faults is reported at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "lint/game_lint.h"
#include "support/test_game.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// A copy of the game's data in a fresh folder, removed at the end of the test.
struct DataCopy {
    DataCopy() {
        // Parameterized tests have names such as IsReportedWithFileAndPath/small_tap_target; the
        // slash would make a nested folder, so it is replaced. current_test_info is null outside a
        // running test, so a copy can only be made inside one. The process id keeps test processes
        // that run side by side out of each other's folders.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("tatami_lint_" + std::to_string(::getpid()) + "_" + name);
        // A leftover folder of the same name has to go first: fs::copy without an overwrite option
        // fails on files that already exist.
        fs::remove_all(dir);
        fs::copy(test::game_data(), dir, fs::copy_options::recursive);
    }
    ~DataCopy() { fs::remove_all(dir); }

    // Paths are relative to the copy's scenes folder. A missing file reads as empty input, on
    // which parse throws, so the test fails there.
    json read(const std::string& rel) const {
        std::ifstream in(dir / "scenes" / rel);
        return json::parse(in);
    }
    void write(const std::string& rel, const json& j) const {
        std::ofstream(dir / "scenes" / rel) << j.dump(1);
    }
    // Index of a top-level object of a fragment, by name.
    static std::size_t index_of(const json& j, const std::string& name) {
        for (std::size_t i = 0; i < j["objects"].size(); ++i)
            if (j["objects"][i]["name"] == name) return i;
        // The failure is recorded but does not stop the test; the caller goes on with object 0, so
        // later messages of that test may concern the wrong object.
        ADD_FAILURE() << "no top-level object " << name;
        return 0;
    }
    // Changes one top-level object of a fragment; returns its JSON path.
    std::string edit(const std::string& rel, const std::string& name,
                     const std::function<void(json&)>& change) const {
        // The file is read afresh and written back whole, so several edits to one copy add up. The
        // change works on the object in place and adds or removes no sibling, which keeps the
        // returned index valid for later edits too.
        json j = read(rel);
        std::size_t i = index_of(j, name);
        change(j["objects"][i]);
        write(rel, j);
        return "/objects/" + std::to_string(i);
    }

    // JSON path of a view's cell in atlas.json (under ViewWindow, under move).
    std::string cell_path(const std::string& view) const {
        json atlas = read("GameScene/atlas.json");
        std::size_t w = index_of(atlas, "ViewWindow");
        const json& cells = atlas["objects"][w]["children"][0]["children"];
        // The cells are the children of ViewWindow's first child. The third cell, index 2, gives a
        // path ending in /children/0/children/2; a view that is not there gives the index just
        // past the last cell.
        std::size_t i = 0;
        while (i < cells.size() && cells[i]["name"] != view) ++i;
        return "/objects/" + std::to_string(w) + "/children/0/children/" + std::to_string(i);
    }

    fs::path dir;
};

// Everything `tatami lint` reports for the scenes: the loader's problems, then the game's.
std::vector<LoadIssue> lint(const fs::path& data) {
    // The engine reads the given folder and lives only for this call; the issues are copied into
    // the result, so they outlast it.
    test::TestGame g(data);
    std::vector<std::string> scenes{"GameScene", "TitleScene"};
    std::vector<LoadIssue> all;
    for (auto& s : scenes)
        for (auto& i : g.engine->check_scene(s)) all.push_back(i);
    for (auto& i : lint_game(*g.engine, scenes)) all.push_back(i);
    return all;
}

// Warnings are left out, so data that raises only warnings gives an empty string.
std::string errors_of(const std::vector<LoadIssue>& issues) {
    std::string s;
    for (auto& i : issues)
        if (!i.warning) s += i.text() + "\n";
    return s;
}

// File and path must match exactly, while the message needs only to contain the given text. The
// path is empty for a problem with a picture file, which has no place in any JSON.
struct Expect {
    std::string file, path, message;  // message: a part of it
};

// One and the same error must match in all three parts; a warning never counts.
bool reported(const std::vector<LoadIssue>& issues, const Expect& e) {
    for (auto& i : issues)
        if (!i.warning && i.file == e.file && i.path == e.path &&
            i.message.find(e.message) != std::string::npos)
            return true;
    return false;
}

// The expected path is worked out from the copy when the fault is applied, so objects may be
// reordered in the shipped files without touching this table.
struct Fault {
    const char* name;
    // Breaks the copy; returns the problem lint must report.
    std::function<Expect(const DataCopy&)> apply;
};

// The order matters to ReportsEveryProblemAtOnceAndFails, which applies the first three entries to
// one copy. They must stay independent: the first two both edit ADesk_Spot, but one changes its
// tap and the other its position.
const Fault kFaults[] = {
    {"misspelt operation",
     [](const DataCopy& d) {
         std::string p = d.edit("GameScene/navigation.json", "ADesk_Spot",
                                [](json& o) { o["control"]["tap"][0] = "MoveManager.ADeks"; });
         return Expect{"GameScene/navigation.json", p + "/control/tap/0", "has no operation \"ADeks\""};
     }},
    {"hotspot outside its cell",
     [](const DataCopy& d) {
         // 400 wide at x 200: reaches x 400, past the view's right edge at 350.
         std::string p =
             d.edit("GameScene/navigation.json", "ADesk_Spot", [](json& o) { o["pos"][0] = 200; });
         // The problem is filed under the rectangle, although the edit moved the position.
         return Expect{"GameScene/navigation.json", p + "/control/rect",
                       "reaches outside its view \"WALL_FRONT\""};
     }},
    {"unreachable item",
     [](const DataCopy& d) {
         // "ZABUTON" has no hotspot and no way out.
         std::string p =
             d.edit("GameScene/inventory_views.json", "Item1_Ari", [](json& o) { o["parent"] = "ZABUTON"; });
         return Expect{"GameScene/inventory_views.json", p, "lies on \"ZABUTON\", which no hotspot reaches"};
     }},
    {"close-up without its hotspot",
     [](const DataCopy& d) {
         // The path from edit is dropped: the hotspot itself stays valid on its new view, and the
         // problem belongs to the cell of NIWA1, the view that lost it.
         d.edit("GameScene/navigation.json", "AAATyotin_Spot", [](json& o) { o["parent"] = "NIWA2"; });
         return Expect{"GameScene/atlas.json", d.cell_path("NIWA1"),
                       "\"TYOTIN\" is entered by no hotspot on \"NIWA1\""};
     }},
    {"fade passage without its hotspot",
     [](const DataCopy& d) {
         // Opening the last lock also leads to the far shore, but only from the far shore itself.
         d.edit("GameScene/navigation.json", "AAAKogi_Spot",
                [](json& o) { o["control"]["tap"][0] = "MoveManager.AAAHune"; });
         return Expect{"GameScene/atlas.json", d.cell_path("HUNE"),
                       "\"MUKOU\" is entered by no hotspot on \"HUNE\""};
     }},
    {"hotspot in no view",
     [](const DataCopy& d) {
         std::string p =
             d.edit("GameScene/navigation.json", "AAATyotin_Spot", [](json& o) { o["parent"] = "Screen"; });
         return Expect{"GameScene/navigation.json", p + "/control", "runs AAATyotin but lies in no view"};
     }},
    {"small tap target",
     [](const DataCopy& d) {
         // The width is ample; a height of 60, under the minimum of 64, is enough for the report.
         std::string p = d.edit("GameScene/navigation.json", "ADesk_Spot", [](json& o) {
             o["control"]["rect"] = json::array({400, 60});
         });
         return Expect{"GameScene/navigation.json", p + "/control/rect",
                       "is 400 × 60; a tap target is at least 64 × 64"};
     }},
    {"overlapping hotspots",
     [](const DataCopy& d) {
         json nav = d.read("GameScene/navigation.json");
         json desk = nav["objects"][DataCopy::index_of(nav, "ADesk_Spot")];
         // Taking over both parent and position gives the two rectangles a common centre, so they
         // overlap whatever their sizes.
         std::string p = d.edit("GameScene/navigation.json", "AAYukae_Spot", [&](json& o) {
             o["parent"] = desk["parent"];
             o["pos"] = desk["pos"];
         });
         return Expect{"GameScene/navigation.json", p + "/control/rect", "overlaps that of \"ADesk_Spot\""};
     }},
    {"overlapping controls of a panel",
     [](const DataCopy& d) {
         // edit returns only the path of the top-level Hint_Panel, so the callback stores the rest
         // of the way to the nested control here, for instance /children/0/children/4 for the
         // fifth child.
         std::string close;
         std::string p = d.edit("GameScene/player_panels.json", "Hint_Panel", [&](json& o) {
             json& kids = o["children"][0]["children"];
             for (std::size_t i = 0; i < kids.size(); ++i)
                 if (kids[i]["name"] == "Hint_Close") {
                     kids[i]["pos"] = json::array({-100, -160});
                     close = "/children/0/children/" + std::to_string(i);
                 }
         });
         return Expect{"GameScene/player_panels.json", p + close + "/control/rect",
                       "overlaps that of \"Hint_More\""};
     }},
    {"operation left unbound",
     [](const DataCopy& d) {
         d.edit("GameScene/navigation.json", "AAAPhoto_Spot",
                [](json& o) { o["control"]["tap"] = json::array(); });
         json mm = d.read("GameScene/move_manager.json");
         // The hotspot with the emptied tap list is not what gets named; the error points to the
         // behaviour that has the operation.
         return Expect{"GameScene/move_manager.json",
                       "/objects/" + std::to_string(DataCopy::index_of(mm, "MoveManager")) + "/behaviours/0",
                       "MoveManager.AAAPhoto is bound by no control"};
     }},
    {"dimmed control whose label stays lit",
     [](const DataCopy& d) {
         std::string p = d.edit("GameScene/player.json", "Player_Looks", [](json& o) {
             o["behaviours"][0]["fields"]["Dim_Go"] = json::array({"AdBannerRemove"});
         });
         return Expect{"GameScene/player.json", p + "/behaviours/0",
                       "\"AdBannerRemove\" is dimmed but its label \"AdBannerRemove_Label\" is not"};
     }},
    {"control of another lock on a panel",
     [](const DataCopy& d) {
         // Lock 3's first button on the iron safe's face, which lock 4 opens.
         std::string p =
             d.edit("GameScene/puzzles.json", "Tika3_Button1", [](json& o) { o["parent"] = "KENPASSUP"; });
         return Expect{"GameScene/puzzles.json", p + "/control",
                       "belongs to the puzzle Tika3 (lock 3), beside those of Change2"};
     }},
    {"second puzzle of one lock on its panel",
     [](const DataCopy& d) {
         // The dials of the red chest's lock next to lamps its clue never names.
         std::string p =
             d.edit("GameScene/puzzles.json", "Tentou2_Lamp1", [](json& o) { o["parent"] = "SYUZIPASSUP"; });
         return Expect{"GameScene/puzzles.json", p + "/control",
                       "belongs to the puzzle Tentou2 (lock 1), beside those of Change1"};
     }},
    {"panel of the wrong lock",
     [](const DataCopy& d) {
         // The crane box's tiles with the open control of lock 7 instead of lock 5's.
         std::string p = d.edit("GameScene/locks.json", "PassOpen5",
                                [](json& o) { o["control"]["tap"][0] = "MoveManager.AButton_Pass_Open7"; });
         (void)p;
         // The edit is in locks.json, but the error is expected on a tile in puzzles.json, so the
         // path is looked up there.
         json pz = d.read("GameScene/puzzles.json");
         return Expect{"GameScene/puzzles.json",
                       "/objects/" + std::to_string(DataCopy::index_of(pz, "Iroiro1_Tile1")) + "/control",
                       "which lock 5 judges, but the view holds the open control of lock 7"};
     }},
    {"picture nothing uses",
     [](const DataCopy& d) {
         // The content is that of a picture in use; only the new file name is unknown to the
         // scenes, so pictures are judged by name.
         fs::copy_file(d.dir / "pictures/art/moon.svg", d.dir / "pictures/art/objects/old_moon.svg");
         return Expect{"pictures/art/objects/old_moon.svg", "", "no scene names this picture"};
     }},
    {"picture its one object no longer shows",
     [](const DataCopy& d) {
         // The file stays in place; only the reference to it goes.
         d.edit("GameScene/navigation.json", "PMoon_Go", [](json& o) { o.erase("image"); });
         return Expect{"pictures/art/moon.svg", "", "no scene names this picture and no code draws it"};
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Fault's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class LintFault : public ::testing::TestWithParam<Fault> {};

// Other errors may come along with the expected one, since a single edit can upset several checks;
// the test asks only that the expected one is among them.
TEST_P(LintFault, IsReportedWithFileAndPath) {
    DataCopy d;
    Expect e = GetParam().apply(d);
    auto issues = lint(d.dir);
    EXPECT_TRUE(reported(issues, e)) << "wanted " << e.file << ": " << e.path << ": ..." << e.message
                                     << "\ngot:\n"
                                     << errors_of(issues);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique:
// "close-up without its hotspot" becomes close_up_without_its_hotspot. A fault name with any other
// punctuation needs a further replacement here.
INSTANTIATE_TEST_SUITE_P(Cases, LintFault, ::testing::ValuesIn(kFaults), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == ' ' || c == '-') c = '_';
    return n;
});

TEST(Lint, ShippedDataIsClean) {
    // Comparing the text rather than a count makes a failure print every error.
    EXPECT_EQ(errors_of(lint(test::game_data())), "");
}

// Several faults at once: every one is reported, and the program's exit status says so.
TEST(Lint, ReportsEveryProblemAtOnceAndFails) {
    DataCopy d;
    std::vector<Expect> want;
    // Each fault is applied on top of the ones before it, and the paths collected earlier still
    // hold because no object changes its index.
    for (std::size_t i = 0; i < 3; ++i) want.push_back(kFaults[i].apply(d));
    auto issues = lint(d.dir);
    for (auto& e : want)
        EXPECT_TRUE(reported(issues, e)) << e.path << ": " << e.message << "\n" << errors_of(issues);
    std::string cmd = std::string(TATAMI_BINARY) + " lint --data " + d.dir.string() + " >/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    // The same command on the shipped data must succeed, which shows that the failure above comes
    // from the faults and not from a program that could not start.
    std::string ok =
        std::string(TATAMI_BINARY) + " lint --data " + test::game_data().string() + " >/dev/null";
    EXPECT_EQ(std::system(ok.c_str()), 0);
}

}  // namespace
}  // namespace tatami
