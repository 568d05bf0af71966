// The hint check of `tatami lint`: over every state the hints' steps reach before the ending, some
// hint applies whose place the player has been shown a way into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "game.h"
#include "lint/game_lint.h"
#include "support/hint_fixture.h"
#include "support/test_game.h"

namespace tatami {
namespace {

using test::hint;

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
    return test::hint_errors(d, g);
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

// The same rooms with the game's own conditions: the record the tests read, the painting's
// hotspot that answers only until the safe is open, the safe's lock that wants the knife found.
ViewGraph game_graph() {
    auto record = std::make_shared<std::map<std::string, std::int32_t>>();
    ViewGraph g;
    g.walls = {"WALL_FRONT"};
    g.lock_view = {{"EPASSOPEN", "MoveManager.t2open"}};
    g.field = [record](const std::string& f) { return &(*record)[f]; };
    g.slot = &(*record)["ItemManager.item_Flame_Set"];
    g.tests = {[record] { return (*record)["ItemManager.haveItem1"] == 1; },
               [record] { return (*record)["MoveManager.t4open"] == 0; }};
    g.ways = {{"WALL_FRONT", "EPASS", {1}}, {"EPASS", "EPASSOPEN", {}}, {"EPASSOPEN", "KENPASS", {}}};
    g.raises = {{"MoveManager.t2open", "EPASS", {}, {}, {}},
                {"ItemManager.haveItem1", "WALL_FRONT", {}, {}, {}},
                {"MoveManager.t4open", "KENPASS", {0}, {}, {}}};
    return g;
}

player::HintData knife_and_safe() {
    player::HintData d;
    d.hints = {hint("painting", "EPASS", {}, "MoveManager.t2open"),
               hint("knife", "WALL_FRONT", {"MoveManager.t2open"}, "ItemManager.haveItem1"),
               hint("safe", "KENPASS", {"MoveManager.t2open", "ItemManager.haveItem1"}, "MoveManager.t4open"),
               hint("end", "WALL_FRONT", {"MoveManager.t4open"}, "", true)};
    return d;
}

// What each flag waits for is the game's: a hint whose needs say less than the lock's further
// condition, or that names a place a hotspot's test has shut, is reported.
TEST(HintLint, FollowsTheGamesOwnConditionsNotTheHints) {
    EXPECT_EQ(errors(knife_and_safe(), game_graph()), "");
    struct Case {
        const char* what;
        void (*edit)(player::HintData&, ViewGraph&);
        const char* expect;
    } cases[] = {
        {"the safe's hint forgets that its lock wants the knife",
         [](player::HintData& d, ViewGraph&) {
             d.hints[2].needs = {"MoveManager.t2open"};
             std::swap(d.hints[1], d.hints[2]);
         },
         "hint \"safe\" is offered once these flags are 1: MoveManager.t2open; but the game lets none of its "
         "flags rise then"},
        {"the knife is found only with slot 1 selected, which nothing fills",
         [](player::HintData&, ViewGraph& g) { g.raises[1].held = {{"ItemManager.haveItem11"}}; },
         "hint \"knife\" is offered once these flags are 1: MoveManager.t2open; but the game lets none"},
        {"the end's hint names the painting, whose hotspot no longer answers once the safe is open",
         [](player::HintData& d, ViewGraph&) { d.hints[3].names = {"EPASS"}; }, "the hints: end (EPASS)"},
        {"without the hotspot's test the painting stays open",
         [](player::HintData& d, ViewGraph& g) {
             d.hints[3].names = {"EPASS"};
             g.ways[0].tests.clear();
         },
         ""},
    };
    for (const Case& c : cases) {
        player::HintData d = knife_and_safe();
        ViewGraph g = game_graph();
        c.edit(d, g);
        std::string e = errors(d, g);
        if (*c.expect)
            EXPECT_NE(e.find(c.expect), std::string::npos) << c.what << ":\n" << e;
        else
            EXPECT_EQ(e, "") << c.what;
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

// The hint check on the game scene, with the shipped hints edited: its errors.
std::string lint_edited(void (*edit)(json& hints), bool walk = true) {
    json j = json::parse(std::ifstream(fs::path(test::game_data()) / player::kHintsFile));
    edit(j["hints"]);
    fs::path dir = fs::temp_directory_path() / ("tatami_hint_gap_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / player::kHintsFile) << j.dump(1);
    player::HintData d;
    std::vector<LoadIssue> read;
    EXPECT_TRUE(player::read_hints(dir, d, read));
    fs::remove_all(dir);
    std::string s;
    test::TestGame g(test::game_data());
    for (auto& i : lint_hints(*g.engine, d, nullptr, walk))
        if (!i.warning) s += i.text() + "\n";
    return s;
}

json::iterator find_hint(json& hints, const std::string& id) {
    auto it = std::find_if(hints.begin(), hints.end(), [&](const json& h) { return h["id"] == id; });
    EXPECT_NE(it, hints.end()) << id;
    return it;
}

// The shipped hints without those named.
std::string lint_without(const std::vector<std::string>& ids) {
    static std::vector<std::string> gone;
    gone = ids;
    return lint_edited([](json& hints) {
        for (const std::string& id : gone)
            if (auto it = find_hint(hints, id); it != hints.end()) hints.erase(it);
    });
}

// Gaps planted in the shipped hints: each hint taken out leaves states a player reaches by taking
// things in another order than the hints' (the plank without the stool and the nails, one bead
// of the floor board, the beads before the board's screw is out, the doll box's last item, one
// handle of the round shelf; the spinning top found in the far shore's electric box before the
// floor board's screw is out, the charm before the dirty flower card is cleaned, the teacup before
// the stool is set under the little shelf, each hiding the screwdriver, the cloth or the stool in
// its slot: orders the hints' own needs never let the walk take), and the walk finds each such
// state with the flags that say it.
TEST(HintLint, FindsEveryOrderOfPlayThatFallsOutOfTheHints) {
    struct Case {
        std::vector<std::string> removed;
        std::vector<const char*> in_state;  // flags of a state reported
        const char* missing;                // a flag still 0 there
        const char* fault = "no hint applies once these flags are 1";
    } cases[] = {
        {{"chair_box_stool", "chair_box_nails"}, {"ItemManager.haveItem21"}, "ItemManager.haveItem20"},
        {{"chair_box_nails"}, {"ItemManager.haveItem21", "ItemManager.haveItem19"}, "ItemManager.haveItem20"},
        {{"doll_box_left2"}, {"MoveManager.t15open", "ItemManager.haveItem7"}, "ItemManager.haveItem12"},
        {{"floor_board_screw_rice_cake", "floor_board_screw"},
         {"ItemManager.haveItem6", "ItemManager.haveItem8"},
         "ItemManager.nezi2_In"},
        {{"round_shelf_handle", "round_shelf_handle_nails"},
         {"ItemManager.totte2_In"},
         "ItemManager.totte_In"},
        {{"floor_board_top"},
         {"ItemManager.haveItem6", "ItemManager.haveItem26", "MoveManager.huneOk_In"},
         "ItemManager.haveItem8",
         "hint \"floor_board\" sends the player to item 6 in the bar, but once these flags are 1 its slot "
         "shows "
         "item 26"},
        {{"flower_card_charm"},
         {"ItemManager.haveItem14", "ItemManager.haveItem24"},
         "ItemManager.yogore_In",
         "hint \"flower_card\" sends the player to item 14 in the bar, but once these flags are 1 its slot "
         "shows "
         "item 24"},
        {{"stool_teacup"},
         {"ItemManager.haveItem19", "ItemManager.haveItem29"},
         "ItemManager.isu_In",
         "hint \"stool\" sends the player to item 19 in the bar, but once these flags are 1 its slot shows "
         "item 29"},
    };
    // A flag in a reported state's list: followed by the next one, or by the end of the list.
    auto lists = [](const std::string& line, const std::string& flag) {
        for (auto at = line.find(flag); at != std::string::npos; at = line.find(flag, at + 1)) {
            char next = at + flag.size() < line.size() ? line[at + flag.size()] : ' ';
            if (next == ',' || next == ' ') return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed[0]);
        std::string e = lint_without(c.removed);
        auto at = e.find(c.fault);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no gap found: " << e;
            continue;
        }
        std::string line = e.substr(at, e.find('\n', at) - at);
        for (const char* f : c.in_state) EXPECT_TRUE(lists(line, f)) << f << " in " << line;
        EXPECT_FALSE(lists(line, c.missing)) << c.missing << " in " << line;
    }
    EXPECT_EQ(lint_without({}), "") << "the shipped hints cover every state";
}

// Every item-use target a hint sends the player to tap shows a sign (a glint) while the hint
// applies: a hint that taps the garden's nail, which has none, or the little shrine's lock once
// the key is in (its glint gone), is reported.
TEST(HintLint, FindsATargetThatShowsNoSignOfATap) {
    struct Case {
        const char* what;
        void (*edit)(json&);
        const char* expect;
    } cases[] = {
        {"the nail by the outdoor shelf",
         [](json& hints) { (*find_hint(hints, "boat"))["solution"].push_back("tap Use_Kugi2"); },
         "hint \"boat\" sends the player to tap \"Use_Kugi2\" on \"SOTOTIGAI\", where nothing is drawn"},
        {"the shrine's lock once the key is in",
         [](json& hints) { (*find_hint(hints, "altar"))["needs"].push_back("ItemManager.key_In"); },
         "hint \"altar\" sends the player to tap \"Use_Key\" on \"SAIDAN\", where nothing is drawn"},
    };
    for (const Case& c : cases) {
        static void (*edit)(json&);
        edit = c.edit;
        std::string e = lint_edited([](json& hints) { edit(hints); }, false);  // the signs alone
        EXPECT_NE(e.find(c.expect), std::string::npos) << c.what << ":\n" << e;
    }
}

// A hint whose needs say less than the game's lock: the iron safe's hint, put before the red
// chest's, forgets that the safe's lock wants the knife found; a candles' hint put first forgets
// that the candles light only with slot 7 selected, which shows nothing before the paper lamp
// (item 7) is found. Offered then, each asks what the game does not let the player do.
TEST(HintLint, FindsAHintWhoseNeedsAreWrongAboutALock) {
    struct Case {
        const char* what;
        void (*edit)(json&);
        const char* expect;
    } cases[] = {
        {"the safe without the knife",
         [](json& hints) {
             auto safe = find_hint(hints, "iron_safe");
             json h = *safe;
             h["needs"] = {"MoveManager.t2open"};
             hints.erase(safe);
             hints.insert(find_hint(hints, "red_chest"), h);
         },
         "hint \"iron_safe\" is offered once these flags are 1: MoveManager.t2open;"},
        {"the candles with nothing in slot 7",
         [](json& hints) {
             json h = *find_hint(hints, "candles");
             h["id"] = "candles_bare";
             h["needs"] = {"ItemManager.nezi2_In"};  // the lock's own further test
             h["unless"] = {"ItemManager.haveItem7", "ItemManager.haveItem17", "ItemManager.haveItem27"};
             h.erase("shows");
             hints.insert(hints.begin(), h);
         },
         "hint \"candles_bare\" is offered once these flags are 1: "},
    };
    for (const Case& c : cases) {
        static void (*edit)(json&);
        edit = c.edit;
        std::string e = lint_edited([](json& hints) { edit(hints); });
        auto at = e.find(c.expect);
        ASSERT_NE(at, std::string::npos) << c.what << ":\n" << e;
        std::string line = e.substr(at, e.find('\n', at) - at);
        EXPECT_NE(line.find("; but the game lets none of its flags rise then"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tatami
