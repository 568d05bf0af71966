/*
 * Works out from the inventory's flags which small marks of the item bar are visible and whether
 * the ladle is drawn full. start() finds the ItemManager and sets the marks' pictures, then
 * update() asks marked() and watered() afresh, so no result is kept between frames. Without an
 * ItemManager both answer false and the marks are hidden.
 */
#include "player/slot_marks.h"

#include "inventory/item_manager.h"

namespace tatami {

void SlotMarks::describe(TypeBuilder<SlotMarks>& t) {
    t.field("Marks_Go", &SlotMarks::Marks_Go).field("Watered_Go", &SlotMarks::Watered_Go);
}

// Each mark shows its item's own bar picture: entry 1 or 2 of its slot's list.
void SlotMarks::start() {
    items_ = BehaviourRef<ItemManager>(find_object("ItemManager"));
    const ItemManager* im = items_.get();
    if (!im) return;
    // The index pairs the two marks of a slot: item 3 gives 2 * 2 + 0 = 4, item 13 gives 2 * 2 + 1
    // = 5.
    for (int n = 1; n <= 20; ++n)
        if (SceneObject* m = list_at(Marks_Go, static_cast<std::size_t>(n - 1) % 10 * 2 + (n > 10)).get())
            m->set_picture(list_at(im->item[(n - 1) % 10 + 1], n > 10 ? 2 : 1));
    update(0);
}

bool SlotMarks::marked(int n) const {
    const ItemManager* im = items_.get();
    if (!im || n < 1 || n > 20 || im->haveItem[n] != 1) return false;
    // Item 3 looks at items 13 and 23, item 13 at 23 alone; the n <= 10 test keeps the index from
    // passing 30.
    bool under = im->haveItem[n + 10] == 1 || (n <= 10 && im->haveItem[n + 20] == 1);
    return under && !im->used_up(n);
}

bool SlotMarks::watered() const {
    const ItemManager* im = items_.get();
    return im && im->haveItem[11] == 1 && im->water_In == 1;
}

void SlotMarks::update(float) {
    for (int n = 1; n <= 20; ++n)
        if (SceneObject* m = list_at(Marks_Go, static_cast<std::size_t>(n - 1) % 10 * 2 + (n > 10)).get())
            m->set_shown(marked(n));
    const ItemManager* im = items_.get();
    SceneObject* water = Watered_Go.get();
    if (!im || !water) return;
    // As the close-up chooses entry 37: slot 1 shows the ladle (item 11 found, item 21 not).
    water->set_shown(watered() && im->haveItem[21] != 1);
    // Entry 1 is item 11's mark. Its picture is set in both cases, so it returns to the plain one
    // when watered() turns false.
    if (SceneObject* m = list_at(Marks_Go, 1).get())
        m->set_picture(watered() ? water->image.picture : list_at(im->item[1], 2));
}

}  // namespace tatami
