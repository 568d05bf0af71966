// The hint check of `tatami lint`: over every state the hints' steps reach before the ending, some
// hint applies whose place the player has been shown a way into.
#include <gtest/gtest.h>

#include "game.h"
#include "lint/player_lint.h"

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
