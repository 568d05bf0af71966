// Pickups, selection, the close-up, item use and the doll stands, through ItemManager's operations.
#include <map>
#include <vector>

#include "inventory/inventory_support.h"
#include "progress/keys.h"

namespace tatami {
namespace {

using test::InventoryScene;

std::string have(int n) {
    return "haveItem" + std::to_string(n);
}

std::string key_of(const std::string& field) {
    for (auto& f : progress::kItemObjectFlags)
        if (field == f.field) return f.key;
    return "";
}

// Every item-use block: the operation, the slot it wants, the item that slot must hold (0: any),
// the flag it raises and the sound it plays.
struct UseCase {
    const char* op;
    int slot, item;
    const char* flag;
    const char* sound;
};
const UseCase kUseCases[] = {
    {"AIsu_ari", 9, 19, "isu_In", "push1"},         {"AKumi_ari", 1, 11, "water_In", "water"},
    {"APanel_ari", 2, 22, "panel1_In", "push1"},    {"APanel_ari", 3, 23, "panel2_In", "push1"},
    {"Akugi_ari", 8, 18, "kugi1_In", "push1"},      {"AKugi2_ari", 8, 18, "kugi2_In", "push1"},
    {"ANezi_ari", 6, 0, "nezi_In", "push1"},        {"ANezi2_ari", 6, 0, "nezi2_In", "push1"},
    {"AFire_ari", 7, 0, "fire_In", "fire"},         {"ATama_ari", 8, 0, "tama_In", "push1"},
    {"ATama2_ari", 9, 0, "tama2_In", "push1"},      {"ATama3_ari", 7, 17, "tama3_In", "push1"},
    {"ATake_ari", 1, 0, "take_In", "take"},         {"ATotte_ari", 10, 0, "totte_In", "push1"},
    {"ATotte_ari", 3, 13, "totte2_In", "push1"},    {"ASaidan1_ari", 5, 15, "saidan1_In", "push1"},
    {"ASaidan2_ari", 6, 16, "saidan2_In", "push1"}, {"AYogore_ari", 4, 14, "yogore_In", "yogore"},
    {"Akey_ari", 2, 12, "key_In", "unlock"},
};

TEST(ItemUse, EveryBlock) {
    for (const UseCase& c : kUseCases) {
        SCOPED_TRACE(std::string(c.op) + " -> " + c.flag);
        InventoryScene s;
        // What the slot holds: the required item, or for "any" the slot's second item.
        const int held = c.item != 0 ? c.item : c.slot + 10;
        s.field(have(held)) = 1;
        s.frame();
        std::size_t played = s.sounds();

        // Wrong slot (and none): nothing at all.
        for (int wrong : {0, c.slot % 10 + 1}) {
            s.items->item_Flame_Set = wrong;
            s.call(c.op);
            EXPECT_EQ(s.field(c.flag), 0);
            EXPECT_EQ(s.items->item_Flame_Set, wrong);
        }
        // The slot selected but showing another of its items than the one required.
        if (c.item != 0) {
            s.field(have(held)) = 0;
            s.field(have(c.slot)) = 1;
            s.items->item_Flame_Set = c.slot;
            s.call(c.op);
            EXPECT_EQ(s.field(c.flag), 0);
            EXPECT_EQ(s.items->item_Flame_Set, c.slot);
            s.field(have(held)) = 1;
        }
        EXPECT_EQ(s.sounds(), played);
        EXPECT_FALSE(s.game.store->find(key_of(c.flag)).has_value());

        // Success: the flag, the save, the sound, the selection cleared and the frame parked.
        s.items->item_Flame_Set = c.slot;
        s.call(c.op);
        EXPECT_EQ(s.field(c.flag), 1);
        EXPECT_EQ(s.game.store->find(key_of(c.flag)), 1);
        EXPECT_EQ(s.game.store->find(progress::have_item_key(held)), 1);
        ASSERT_GT(s.sounds(), played);
        EXPECT_EQ(s.game.audio.played[played]->name, c.sound);
        EXPECT_EQ(s.items->item_Flame_Set, 0);
        EXPECT_EQ(s.object("Item_Flame").pos, (Vec3{300, -252, 0}));

        // A second tap on the done target, with the right item selected again: nothing, selection kept.
        played = s.sounds();
        s.items->item_Flame_Set = c.slot;
        s.call(c.op);
        EXPECT_EQ(s.sounds(), played);
        EXPECT_EQ(s.items->item_Flame_Set, c.slot);
    }
}

TEST(ItemUse, TwoBlockUsesRaiseOneFlagPerCall) {
    InventoryScene s;
    s.field(have(22)) = s.field(have(23)) = 1;
    s.items->item_Flame_Set = 3;  // the second panel goes in while the first is still out
    s.call("APanel_ari");
    EXPECT_EQ(s.field("panel2_In"), 1);
    EXPECT_EQ(s.field("panel1_In"), 0);
    s.items->item_Flame_Set = 2;
    s.call("APanel_ari");
    EXPECT_EQ(s.field("panel1_In"), 1);
}

TEST(ItemUse, WaterAndTheFirstNailOpenTheCloseUp) {
    InventoryScene s;
    s.field(have(11)) = s.field(have(18)) = 1;
    s.items->item_Flame_Set = 1;
    s.call("AKumi_ari");
    EXPECT_EQ(s.object("Item_Panel").pos, (Vec3{0, 40, 0}));
    EXPECT_TRUE(s.shown("About_Item_Modori"));
    EXPECT_EQ(s.picture("About_Item"), s.items->about_Item[37]);

    s.call("Push_About_Item_End");
    s.game.audio.played.clear();
    s.items->item_Flame_Set = 8;
    s.call("Akugi_ari");
    EXPECT_EQ(s.field(have(20)), 1);
    EXPECT_EQ(s.field(have(21)), 1);
    EXPECT_EQ(s.game.store->find("KEY_HAVEITEM21"), 1);
    EXPECT_EQ(s.object("Item_Panel").pos, (Vec3{0, 40, 0}));
    EXPECT_EQ(s.picture("About_Item"), s.items->about_Item[20]);
    ASSERT_EQ(s.sounds(), 2u);
    EXPECT_EQ(s.game.audio.played[0]->name, "push1");
    EXPECT_EQ(s.game.audio.played[1]->name, "itemget");
    s.call("Push_About_Item_End");  // KUGI_1 does not care whether the panel is still open
    s.game.frames(59);
    EXPECT_EQ(s.picture("About_Item"), s.items->about_Item[20]);
    s.game.frames(2);
    EXPECT_EQ(s.picture("About_Item"), s.items->about_Item[21]);
    EXPECT_EQ(s.last_sound(), "itemget");
}

TEST(Pickup, TakesEachItemOnceAndItem3OnlyWithSlot1Selected) {
    InventoryScene s;
    for (int n = 1; n <= 30; ++n) {
        if (n == 3) continue;
        const std::size_t played = s.sounds();
        s.call("Push_Item" + std::to_string(n) + "Get");
        EXPECT_EQ(s.field(have(n)), 1) << n;
        EXPECT_EQ(s.game.store->find(progress::have_item_key(n)), 1) << n;
        EXPECT_EQ(s.sounds(), played + 1);
        EXPECT_EQ(s.last_sound(), "itemget");
        s.call("Push_Item" + std::to_string(n) + "Get");
        EXPECT_EQ(s.sounds(), played + 1) << "a second pickup is silent";
    }
    for (int slot : {0, 2, 10}) {
        s.items->item_Flame_Set = slot;
        s.call("Push_Item3Get");
        EXPECT_EQ(s.field(have(3)), 0) << "slot " << slot;
    }
    s.items->item_Flame_Set = 1;
    s.call("Push_Item3Get");
    EXPECT_EQ(s.field(have(3)), 1);
    EXPECT_EQ(s.items->item_Flame_Set, 1);
}

// The first save of a new game writes all 63 keys, in the record's store order.
TEST(Pickup, SavesTheWholeRecordInStoreOrder) {
    struct Spy : MemoryStore {
        std::vector<std::pair<std::string, std::int32_t>> writes;
        bool persist(bool, const std::vector<Change>& changes) override {
            for (auto& c : changes) writes.emplace_back(c.key, c.value.value_or(-1));
            return true;
        }
    } spy;
    test::TestGame g(test::game_data(), &spy);
    g.load("GameScene");
    g.frames(1);
    spy.writes.clear();
    g.manager<ItemManager>("ItemManager").Push_ItemGet<7>();
    g.frames(1);
    std::vector<std::pair<std::string, std::int32_t>> want;
    for (int n = 1; n <= 30; ++n) want.emplace_back(progress::have_item_key(n), n == 7 ? 1 : 0);
    for (auto& f : progress::kItemObjectFlags) want.emplace_back(f.key, 0);
    EXPECT_EQ(spy.writes, want);
}

TEST(Selection, OnlyASlotThatShowsAnItem) {
    InventoryScene s;
    s.field(have(14)) = 1;  // slot 4 shows item 14
    s.frame();
    s.call("PushItem4sentaku");
    EXPECT_EQ(s.items->item_Flame_Set, 4);
    EXPECT_EQ(s.object("Item_Flame").pos, (Vec3{72, -264, 0}));
    s.call("PushItem4sentaku");  // no toggling
    EXPECT_EQ(s.items->item_Flame_Set, 4);
    s.call("PushItem6sentaku");  // an empty slot keeps the selection
    EXPECT_EQ(s.items->item_Flame_Set, 4);
    EXPECT_EQ(s.object("Item_Flame").pos, (Vec3{72, -264, 0}));
    // The test is the picture the bar last drew, not the flag.
    s.field(have(6)) = 1;
    s.call("PushItem6sentaku");
    EXPECT_EQ(s.items->item_Flame_Set, 4);
    s.frame();
    s.call("PushItem6sentaku");
    EXPECT_EQ(s.items->item_Flame_Set, 6);
    EXPECT_EQ(s.object("Item_Flame").pos, (Vec3{-143, -339, 0}));
}

TEST(CloseUp, PictureForEachSlotStage) {
    struct Case {
        int slot;
        std::vector<int> found;
        int water;
        std::size_t entry;
    };
    std::vector<Case> cases;
    for (int k = 1; k <= 10; ++k) {
        cases.push_back({k, {k}, 0, static_cast<std::size_t>(k)});
        cases.push_back({k, {k, k + 10}, 0, static_cast<std::size_t>(k + 10)});
        cases.push_back({k, {k + 10}, 0, static_cast<std::size_t>(k + 10)});
        cases.push_back({k, {k, k + 10, k + 20}, 0, static_cast<std::size_t>(k + 20)});
        cases.push_back({k, {k + 20}, 0, static_cast<std::size_t>(k + 20)});
    }
    cases.push_back({1, {1, 11}, 1, 37});
    cases.push_back({1, {11}, 1, 37});
    cases.push_back({1, {11, 21}, 1, 21});
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " entry " + std::to_string(c.entry));
        InventoryScene s;
        for (int n : c.found) s.field(have(n)) = 1;
        s.field("water_In") = c.water;
        s.items->item_Flame_Set = c.slot;
        s.call("Push_About_Item");
        EXPECT_EQ(s.picture("About_Item"), s.items->about_Item[c.entry]);
        EXPECT_EQ(s.object("Item_Panel").pos, (Vec3{0, 40, 0}));
        EXPECT_TRUE(s.shown("About_Item_Modori"));
        EXPECT_EQ(s.items->item_Flame_Set, c.slot);
    }
}

TEST(CloseUp, SecondPicturesAndClosing) {
    InventoryScene s;
    const Picture* initial = s.picture("About_Item");
    s.call("Push_About_Item");  // nothing selected: the picture stays
    EXPECT_EQ(s.picture("About_Item"), initial);
    s.call("Push_About_Item_Change");
    EXPECT_EQ(s.picture("About_Item"), initial);

    s.field(have(1)) = s.field(have(2)) = 1;
    s.items->item_Flame_Set = 1;
    s.call("Push_About_Item");
    s.call("Push_About_Item_Change");
    EXPECT_EQ(s.picture("About_Item"), s.items->about_Item[38]);
    s.call("Push_About_Item_Change");
    EXPECT_EQ(s.picture("About_Item"), s.items->about_Item[38]);
    s.items->item_Flame_Set = 2;
    s.call("Push_About_Item");
    s.call("Push_About_Item_Change");
    EXPECT_EQ(s.picture("About_Item"), s.items->about_Item[39]);

    s.items->NoBack_In = 1;
    s.call("Push_About_Item_End");
    EXPECT_EQ(s.object("Item_Panel").pos, (Vec3{0, 40, 0}));
    s.items->NoBack_In = 0;
    s.call("Push_About_Item_End");
    EXPECT_EQ(s.object("Item_Panel").pos, (Vec3{-500, 0, 0}));
    EXPECT_FALSE(s.shown("About_Item_Modori"));
    EXPECT_EQ(s.items->item_Flame_Set, 2);
    EXPECT_EQ(s.picture("About_Item"), s.items->about_Item[39]);
}

TEST(DollStands, PutOnTakeOffAndTheSameDollTwice) {
    InventoryScene s;
    const std::size_t quiet = s.sounds();
    for (int slot : {0, 6}) {  // nothing, or not a doll's slot: an empty stand does nothing
        s.items->item_Flame_Set = slot;
        s.call("APush_Kokesi_1");
        EXPECT_EQ(s.items->Kokesi_In, (IntList{0, 0, 0}));
    }
    EXPECT_EQ(s.sounds(), quiet);

    s.items->item_Flame_Set = 4;  // only the slot counts, not what it holds
    s.call("APush_Kokesi_2");
    EXPECT_EQ(s.items->Kokesi_In, (IntList{0, 2, 0}));
    EXPECT_EQ(s.items->item_Flame_Set, 0);
    EXPECT_EQ(s.last_sound(), "push1");
    s.items->item_Flame_Set = 4;
    s.call("APush_Kokesi_3");  // the same doll on a second stand
    EXPECT_EQ(s.items->Kokesi_In, (IntList{0, 2, 2}));

    s.items->item_Flame_Set = 3;  // a stand holding a doll gives it back; the selection stays
    const std::size_t before = s.sounds();
    s.call("APush_Kokesi_2");
    EXPECT_EQ(s.items->Kokesi_In, (IntList{0, 0, 2}));
    EXPECT_EQ(s.items->item_Flame_Set, 3);
    EXPECT_EQ(s.sounds(), before + 1);
    s.call("APush_Kokesi_2");  // and a second tap puts item 3's doll on it
    EXPECT_EQ(s.items->Kokesi_In, (IntList{0, 1, 2}));
    EXPECT_EQ(s.items->item_Flame_Set, 0);
    s.items->item_Flame_Set = 5;
    s.call("APush_Kokesi_1");
    EXPECT_EQ(s.items->Kokesi_In, (IntList{3, 1, 2}));
    EXPECT_FALSE(s.game.store->find("KEY_HAVEITEM3").has_value()) << "the stands save nothing";
}

}  // namespace
}  // namespace tatami
