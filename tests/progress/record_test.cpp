#include <gtest/gtest.h>

#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "progress/keys.h"
#include "support/test_game.h"

namespace tatami {
namespace {

// The exact order in which the item manager writes its 63 keys.
TEST(ProgressRecord, ItemSaveWritesEveryKeyInStoreOrder) {
    test::TestGame g;
    g.load("GameScene");
    g.frames(1);
    // Keys the game scene interns at start come in the order the managers asked for them; record
    // the order Save writes by watching a fresh store.
    struct Spy : MemoryStore {
        std::vector<std::string> order;
        bool persist(bool, const std::vector<Change>& changes) override {
            for (auto& c : changes) order.emplace_back(c.key);
            return true;
        }
    } spy;
    test::TestGame h(test::game_data(), &spy);
    h.load("GameScene");
    h.frames(1);
    spy.order.clear();
    h.manager<ItemManager>("ItemManager").Save();
    spy.flush();
    std::vector<std::string> want;
    for (int n = 1; n <= 30; ++n) want.push_back(progress::have_item_key(n));
    for (auto& f : progress::kItemObjectFlags) want.emplace_back(f.key);
    ASSERT_EQ(spy.order, want);
    EXPECT_EQ(want[41], "KEY_CANDLE");
    EXPECT_EQ(want[40], "KEY_TOTTE2");
    EXPECT_EQ(want.back(), "KEY_ISU");
}

}  // namespace
}  // namespace tatami
