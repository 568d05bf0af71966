#include "progress/record.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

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

// Every stored field goes under the key its name gives: KEY_ and the name in capitals, without a
// trailing _In ("t3open" KEY_T3OPEN, "huneOk_In" KEY_HUNEOK, "panel2_1_In" KEY_PANEL2_1).
std::string key_by_name(std::string field) {
    if (field.ends_with("_In")) field.resize(field.size() - 3);
    for (char& c : field) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "KEY_" + field;
}

struct Table {
    const char* manager;
    const progress::RecordTable& (*table)();
    std::size_t size;
};
const Table kTables[] = {
    {"MoveManager", progress::move_record, 27},
    {"ItemManager", progress::item_record, 63},
    {"TitleManager", progress::title_record, 1},
};

TEST(ProgressRecord, EveryStoredFieldGoesUnderTheKeyItsNameGivesOnce) {
    std::set<std::string> keys;
    for (const Table& t : kTables) {
        EXPECT_EQ(t.table().size(), t.size) << t.manager;
        for (const progress::StoredField& f : t.table()) {
            EXPECT_EQ(f.key, key_by_name(f.field)) << t.manager;
            EXPECT_TRUE(keys.insert(f.key).second) << f.key << " is stored twice";
        }
    }
}

// The managers' flags set in a pattern (field i holds bit `bit` of i), saved at the moments the
// rules save them, and read back by a new game on the same store: each field under its own key.
TEST(ProgressRecord, EveryStoredFieldGoesOutUnderItsKeyAndComesBackToItself) {
    for (int bit = 0; bit < 7; ++bit) {
        MemoryStore store;
        auto pattern = [&](std::size_t i) { return static_cast<std::int32_t>((i >> bit) & 1); };
        {
            test::TestGame g(test::game_data(), &store);
            g.load("GameScene");
            g.frames(1);
            auto& items = g.manager<ItemManager>("ItemManager");
            auto& moves = g.manager<MoveManager>("MoveManager");
            for (Behaviour* b : {static_cast<Behaviour*>(&items), static_cast<Behaviour*>(&moves)}) {
                const auto& table = b == &items ? progress::item_record() : progress::move_record();
                for (std::size_t i = 0; i < table.size(); ++i)
                    *static_cast<std::int32_t*>(b->type().field(table[i].field)->ptr(*b)) = pattern(i);
            }
            g.frames(1);  // the navigation flags are saved every frame, the items only by Save
            for (const progress::StoredField& f : progress::item_record())
                EXPECT_EQ(store.get(f.key, 0), 0) << f.key << " before Save";
            for (std::size_t i = 0; i < progress::move_record().size(); ++i)
                EXPECT_EQ(store.get(key_by_name(progress::move_record()[i].field), -1), pattern(i));
            items.Save();
            g.frames(1);
            for (std::size_t i = 0; i < progress::item_record().size(); ++i)
                EXPECT_EQ(store.get(key_by_name(progress::item_record()[i].field), -1), pattern(i));
        }
        test::TestGame h(test::game_data(), &store);
        h.load("GameScene");
        for (const Table& t : kTables) {
            if (std::string(t.manager) == "TitleManager") continue;
            Behaviour* b = h.engine->find(t.manager)->behaviours.front().get();
            for (std::size_t i = 0; i < t.table().size(); ++i)
                EXPECT_EQ(*static_cast<std::int32_t*>(b->type().field(t.table()[i].field)->ptr(*b)),
                          pattern(i))
                    << t.table()[i].field << " bit " << bit;
        }
    }
}

}  // namespace
}  // namespace tatami
