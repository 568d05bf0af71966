// The hint check of `tatami lint` over what the bar shows: a hint that sends the player to an item
// in the bar is offered only while that item's slot shows it (a slot shows the highest of its
// three items found), or else a hint before it names the slot by the item it shows.
#include <gtest/gtest.h>

#include "game.h"
#include "lint/player_lint.h"

namespace tatami {
namespace {

player::Hint hint(std::string id, std::vector<std::string> needs, std::string done,
                  std::vector<int> shows = {}, bool ending = false) {
    player::Hint h;
    h.id = std::move(id);
    h.place = "WALL_FRONT";
    h.needs = std::move(needs);
    h.done = std::move(done);
    h.shows = std::move(shows);
    h.ending = ending;
    h.solution = {"frames 1"};
    h.path = "/hints/" + h.id;
    return h;
}

std::string errors(const player::HintData& d) {
    ViewGraph g;
    g.walls = {"WALL_FRONT"};
    Registry r;
    register_game(r);
    std::vector<LoadIssue> out;
    check_hints(d, g, r, out);
    std::string s;
    for (auto& i : out)
        if (!i.warning) s += i.text() + "\n";
    return s;
}

// The knife (item 1), then the ladle (item 11, the same slot), then the bamboo cut with the knife.
player::HintData knife_then_ladle() {
    player::HintData d;
    d.hints = {hint("knife", {}, "ItemManager.haveItem1", {}),
               hint("ladle", {"ItemManager.haveItem1"}, "ItemManager.haveItem11"),
               hint("bamboo", {"ItemManager.haveItem1"}, "ItemManager.take_In", {1}),
               hint("end", {"ItemManager.take_In"}, "", {}, true)};
    return d;
}

TEST(HintSlot, AHintNamingAnItemItsSlotNoLongerShowsIsReported) {
    std::string e = errors(knife_then_ladle());
    EXPECT_NE(e.find("hint \"bamboo\" sends the player to item 1 in the bar, but once these flags are 1 its "
                     "slot shows item 11: ItemManager.haveItem1, ItemManager.haveItem11"),
              std::string::npos)
        << e;
}

TEST(HintSlot, AHintBeforeItThatNamesTheSlotByTheItemShownIsClean) {
    player::HintData d = knife_then_ladle();
    d.hints.insert(d.hints.begin() + 2,
                   hint("bamboo_ladle", {"ItemManager.haveItem1", "ItemManager.haveItem11"},
                        "ItemManager.take_In", {11}));
    EXPECT_EQ(errors(d), "");
    // One that still names the knife is no better.
    d.hints[2].shows = {1};
    EXPECT_NE(errors(d).find("hint \"bamboo_ladle\""), std::string::npos) << errors(d);
}

}  // namespace
}  // namespace tatami
