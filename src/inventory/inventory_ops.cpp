// The inventory's operations, by the names scene controls, timed calls and replays use.
#include <string>
#include <utility>

#include "inventory/item_manager.h"

namespace tatami {
namespace {

// The sequence counts from 0, so I + 1 supplies both the name and the template argument: I = 0
// ties "Push_Item1Get" to Push_ItemGet<1>, which calls pick_up(1).
template <int... I>
void register_numbered(TypeBuilder<ItemManager>& t, std::integer_sequence<int, I...>) {
    // Push_Item1Get ... Push_Item30Get.
    (t.op("Push_Item" + std::to_string(I + 1) + "Get", &ItemManager::Push_ItemGet<I + 1>), ...);
}
template <int... I>
void register_slots(TypeBuilder<ItemManager>& t, std::integer_sequence<int, I...>) {
    // PushItem1sentaku ... PushItem10sentaku.
    (t.op("PushItem" + std::to_string(I + 1) + "sentaku", &ItemManager::PushItemsentaku<I + 1>), ...);
}

}  // namespace

void ItemManager::describe_items(TypeBuilder<ItemManager>& t) {
    t.op("Flame_Display", &ItemManager::Flame_Display);
    register_numbered(t, std::make_integer_sequence<int, 30>{});
    // select_slot indexes Item_Icon and item directly with the slot number, and both have 11
    // entries, so this count must not exceed ten.
    register_slots(t, std::make_integer_sequence<int, 10>{});
    t.op("Push_About_Item", &ItemManager::Push_About_Item)
        .op("Push_About_Item_Change", &ItemManager::Push_About_Item_Change)
        .op("Push_About_Item_End", &ItemManager::Push_About_Item_End);
    describe_uses(t);
}

}  // namespace tatami
