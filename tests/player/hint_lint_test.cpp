// The hint check of `tatami lint`: over every state the hints' steps reach before the ending, some
// hint applies whose place the player has been shown a way into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game.h"
#include "lint/game_lint.h"
#include "lint/player_lint.h"
#include "support/test_game.h"

namespace tatami {
namespace {

player::Hint hint(std::string id, std::string place, std::vector<std::string> needs, std::string done,
                  bool ending = false) {
    player::Hint h;
    h.id = std::move(id);
    h.place = std::move(place);
    h.needs = std::move(needs);
    h.done = std::move(done);
    h.ending = ending;
    h.solution = {"frames 1"};
    h.path = "/hints/" + h.id;
    return h;
}

// The front wall, the painting, the hollow behind it (once lock 2 is open), the safe in it.
ViewGraph graph() {
    ViewGraph g;
    g.walls = {"WALL_FRONT"};
    g.entered = {{"WALL_FRONT", {"EPASS"}}, {"EPASS", {"EPASSOPEN"}}, {"EPASSOPEN", {"KENPASS"}}};
    g.lock_view = {{"EPASSOPEN", "MoveManager.t2open"}};
    return g;
}

player::HintData chain() {
    player::HintData d;
    d.hints = {hint("painting", "EPASS", {}, "MoveManager.t2open"),
               hint("safe", "KENPASS", {"MoveManager.t2open"}, "MoveManager.t4open"),
               hint("end", "WALL_FRONT", {"MoveManager.t4open"}, "", true)};
    return d;
}

std::string errors(const player::HintData& d, const ViewGraph& g = graph()) {
    Registry r;
    register_game(r);
    std::vector<LoadIssue> out;
    check_hints(d, g, r, out);
    std::string s;
    for (auto& i : out)
        if (!i.warning) s += i.text() + "\n";
    return s;
}

TEST(HintLint, AChainOfHintsToTheEndingIsClean) {
    EXPECT_EQ(errors(chain()), "");
}

TEST(HintLint, FindsTheStateWithoutAHintAndTheOtherFaults) {
    struct Case {
        const char* what;
        void (*edit)(player::HintData&, ViewGraph&);
        const char* expect;
    } cases[] = {
        {"no hint once the painting is open",
         [](player::HintData& d, ViewGraph&) { d.hints.erase(d.hints.begin() + 1); },
         "no hint applies once these flags are 1 (a state a player reaches before the ending): "
         "MoveManager.t2open"},
        {"a hint naming a place not yet open to the player",
         [](player::HintData& d, ViewGraph&) {
             d.hints[1].needs.clear();
             d.hints.erase(d.hints.begin());
         },
         "names a place the player has not been shown a way into, once these flags are 1: none; the hints: "
         "safe (KENPASS)"},
        {"a gate keeps the safe's view shut",
         [](player::HintData& d, ViewGraph&) { d.gates["KENPASS"] = {"ItemManager.nezi_In"}; },
         "the hints: safe (KENPASS)"},
        {"a hint naming a clue behind a lock still shut",
         [](player::HintData& d, ViewGraph&) { d.hints[0].names = {"EPASSOPEN"}; },
         "the hints: painting (EPASSOPEN)"},
        {"an unknown flag", [](player::HintData& d, ViewGraph&) { d.hints[0].done = "MoveManager.t2opne"; },
         "\"MoveManager.t2opne\" is no integer field"},
        {"an unknown place", [](player::HintData& d, ViewGraph&) { d.hints[0].place = "EPAS"; },
         "\"EPAS\" is no view"},
        {"no ending", [](player::HintData& d, ViewGraph&) { d.hints.pop_back(); }, "no hint is the ending's"},
        {"more flags than the walk holds",
         [](player::HintData& d, ViewGraph&) {
             Registry r;
             register_game(r);
             for (const TypeInfo* t : {r.find("ItemManager"), r.find("MoveManager")})
                 for (const FieldInfo& f : t->fields)
                     if (f.kind == FieldKind::Int) d.hints[0].needs.push_back(t->name + "." + f.name);
         },
         "flags; the check walks at most 64"},
    };
    for (const Case& c : cases) {
        player::HintData d = chain();
        ViewGraph g = graph();
        c.edit(d, g);
        std::string e = errors(d, g);
        EXPECT_NE(e.find(c.expect), std::string::npos) << c.what << ":\n" << e;
    }
}

// The shipped hints pass: their check is part of `tatami lint`, which the suite runs on the data.
TEST(HintLint, TheShippedHintsFileReads) {
    player::HintData d;
    std::vector<LoadIssue> issues;
    EXPECT_TRUE(player::read_hints(TATAMI_SOURCE_DATA, d, issues));
    EXPECT_TRUE(issues.empty());
    EXPECT_GT(d.hints.size(), 20u);
}

}  // namespace
}  // namespace tatami

namespace tatami {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// `tatami lint` on a copy of the game's data whose hints file lost the hints named: its errors
// in the hints file.
std::string lint_without(const std::vector<std::string>& ids) {
    fs::path dir = fs::temp_directory_path() / ("tatami_hint_gap_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(test::game_data(), dir, fs::copy_options::recursive);
    json j = json::parse(std::ifstream(dir / player::kHintsFile));
    json& hints = j["hints"];
    for (const std::string& id : ids) {
        auto it = std::find_if(hints.begin(), hints.end(), [&](const json& h) { return h["id"] == id; });
        EXPECT_NE(it, hints.end()) << id;
        if (it != hints.end()) hints.erase(it);
    }
    std::ofstream(dir / player::kHintsFile) << j.dump(1);
    std::string s;
    {
        test::TestGame g(dir);
        for (auto& i : lint_game(*g.engine, {"GameScene", "TitleScene"}))
            if (!i.warning && i.file == player::kHintsFile) s += i.text() + "\n";
    }
    fs::remove_all(dir);
    return s;
}

// Gaps planted in the shipped hints: each hint taken out leaves states a player reaches by taking
// things in another order than the hints' (the plank without the stool and the nails, one bead
// of the floor board, the doll box's last item, one handle of the round shelf, one panel piece),
// and the walk finds each such state with the flags that say it.
TEST(HintLint, FindsEveryOrderOfPlayThatFallsOutOfTheHints) {
    struct Case {
        std::vector<std::string> removed;
        std::vector<const char*> in_state;  // flags of a state reported
        const char* missing;                // a flag still 0 there
    } cases[] = {
        {{"chair_box_stool", "chair_box_nails"}, {"ItemManager.haveItem21"}, "ItemManager.haveItem20"},
        {{"chair_box_nails"}, {"ItemManager.haveItem21", "ItemManager.haveItem19"}, "ItemManager.haveItem20"},
        {{"doll_box_left2"}, {"MoveManager.t15open", "ItemManager.haveItem7"}, "ItemManager.haveItem12"},
        {{"round_shelf_handle", "round_shelf_handle_nails"},
         {"ItemManager.totte2_In"},
         "ItemManager.totte_In"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed[0]);
        std::string e = lint_without(c.removed);
        auto at = e.find("no hint applies once these flags are 1");
        ASSERT_NE(at, std::string::npos) << "no gap found: " << e;
        std::string line = e.substr(at, e.find('\n', at) - at);
        for (const char* f : c.in_state)
            EXPECT_NE(line.find(std::string(f) + ","), std::string::npos) << line;
        EXPECT_EQ(line.find(std::string(c.missing) + ","), std::string::npos) << line;
    }
    EXPECT_EQ(lint_without({}), "") << "the shipped hints cover every state";
}

}  // namespace
}  // namespace tatami
