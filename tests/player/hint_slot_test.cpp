// The hint check of `tatami lint` over what the bar shows: a hint that sends the player to an item
// in the bar is offered only while that item's slot shows it (a slot shows the highest of its
// three items found), or else a hint before it names the slot by the item it shows.
#include <gtest/gtest.h>

#include "support/hint_fixture.h"

namespace tatami {
namespace {

using test::hint;

// A graph of the front wall alone, where the knife and the ladle are picked up and the bamboo cut
// with whatever slot 1 shows.
std::string errors(const player::HintData& d) {
    ViewGraph g;
    g.walls = {"WALL_FRONT"};
    g.raises = {{"ItemManager.haveItem1", "WALL_FRONT", {}, {}, {}},
                {"ItemManager.haveItem11", "WALL_FRONT", {}, {}, {}},
                {"ItemManager.take_In",
                 "WALL_FRONT",
                 {},
                 {{"ItemManager.haveItem1", "ItemManager.haveItem11", "ItemManager.haveItem21"}},
                 {}}};
    return test::hint_errors(d, g);
}

// The knife (item 1), then the ladle (item 11, the same slot), then the bamboo cut with the knife.
player::HintData knife_then_ladle() {
    player::HintData d;
    d.hints = {hint("knife", "WALL_FRONT", {}, "ItemManager.haveItem1"),
               hint("ladle", "WALL_FRONT", {"ItemManager.haveItem1"}, "ItemManager.haveItem11"),
               hint("bamboo", "WALL_FRONT", {"ItemManager.haveItem1"}, "ItemManager.take_In", false, {1}),
               hint("end", "WALL_FRONT", {"ItemManager.take_In"}, "", true)};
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
                   hint("bamboo_ladle", "WALL_FRONT", {"ItemManager.haveItem1", "ItemManager.haveItem11"},
                        "ItemManager.take_In", false, {11}));
    EXPECT_EQ(errors(d), "");
    // One that still names the knife is no better.
    d.hints[2].shows = {1};
    EXPECT_NE(errors(d).find("hint \"bamboo_ladle\""), std::string::npos) << errors(d);
}

}  // namespace
}  // namespace tatami
