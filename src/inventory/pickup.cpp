// Picking items up, selecting a slot of the bar and the item close-up. None of these changes the
// screen beyond the frame and the panel: the next per-frame redraw hides a taken item in its view
// and shows it in its slot.
#include "inventory/item_manager.h"

namespace tatami {
namespace {

// Item 3 lies where only the item of slot 1 reaches it.
constexpr int kReachedItem = 3;
constexpr int kReachingSlot = 1;

}  // namespace

void ItemManager::pick_up(int n) {
    if (n < 1 || n > 30 || haveItem[n] != 0) return;  // taken once; later taps do nothing
    if (n == kReachedItem && item_Flame_Set != kReachingSlot) return;
    haveItem[n] = 1;
    play(ItemGet);
    Save();  // after the sound: the key holds 1 as soon as the operation has run
}

int ItemManager::reaching_slot(int n) {
    return n == kReachedItem ? kReachingSlot : 0;
}

void ItemManager::select_slot(int k) {
    // Only a slot that shows an item can be selected: the test is the picture the bar last drew.
    const SceneObject* icon = Item_Icon[k].get();
    if (icon && icon->image.picture != list_at(item[k], 0)) item_Flame_Set = k;
    Flame_Display();
}

void ItemManager::open_panel() {
    if (SceneObject* p = Item_Panel.get()) p->set_pos(kPanelOpen.x, kPanelOpen.y, kPanelOpen.z);
    if (SceneObject* b = About_Item_Modori.get()) b->set_shown(true);
}

void ItemManager::show_about(std::size_t entry) {
    if (SceneObject* a = About_Item.get()) a->set_picture(list_at(about_Item, entry));
}

void ItemManager::Push_About_Item() {
    open_panel();
    // The tests in their order; a later one that holds replaces the picture of an earlier one.
    // With nothing selected none holds and the panel keeps its last picture.
    const int k = item_Flame_Set;
    std::size_t entry = 0;  // 0: no test held
    if (k >= 1 && k <= 10 && haveItem[k] == 1 && haveItem[k + 10] == 0) entry = static_cast<std::size_t>(k);
    if (k == 1 && haveItem[11] == 1 && haveItem[21] == 0 && water_In == 0) entry = 11;
    if (k == 1 && haveItem[11] == 1 && haveItem[21] == 0 && water_In == 1) entry = kAboutWateredItem11;
    if (k >= 2 && k <= 10 && haveItem[k + 10] == 1 && haveItem[k + 20] == 0)
        entry = static_cast<std::size_t>(k + 10);
    if (k >= 1 && k <= 10 && haveItem[k + 20] == 1) entry = static_cast<std::size_t>(k + 20);
    if (entry != 0) show_about(entry);
}

void ItemManager::Push_About_Item_Change() {
    SceneObject* a = About_Item.get();
    if (!a) return;
    // Only real pictures match: a missing entry never turns into another.
    const Picture* first = list_at(about_Item, 1);
    const Picture* second = list_at(about_Item, 2);
    if (second && a->image.picture == second)
        a->set_picture(list_at(about_Item, kAboutItem2Second));
    else if (first && a->image.picture == first)
        a->set_picture(list_at(about_Item, kAboutItem1Second));
}

void ItemManager::Push_About_Item_End() {
    if (NoBack_In != 0) return;
    if (SceneObject* p = Item_Panel.get()) p->set_pos(kPanelClosed.x, kPanelClosed.y, kPanelClosed.z);
    if (SceneObject* b = About_Item_Modori.get()) b->set_shown(false);
}

}  // namespace tatami
