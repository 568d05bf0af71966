#include "player/slot_marks.h"

#include "inventory/item_manager.h"

namespace tatami {

void SlotMarks::describe(TypeBuilder<SlotMarks>& t) {
    t.field("Marks_Go", &SlotMarks::Marks_Go);
}

// Each mark shows its item's own bar picture: entry 1 or 2 of its slot's list.
void SlotMarks::start() {
    items_ = BehaviourRef<ItemManager>(find_object("ItemManager"));
    const ItemManager* im = items_.get();
    if (!im) return;
    for (int n = 1; n <= 20; ++n)
        if (SceneObject* m = list_at(Marks_Go, static_cast<std::size_t>(n - 1) % 10 * 2 + (n > 10)).get())
            m->set_picture(list_at(im->item[(n - 1) % 10 + 1], n > 10 ? 2 : 1));
    update(0);
}

bool SlotMarks::marked(int n) const {
    const ItemManager* im = items_.get();
    if (!im || n < 1 || n > 20 || im->haveItem[n] != 1) return false;
    bool under = im->haveItem[n + 10] == 1 || (n <= 10 && im->haveItem[n + 20] == 1);
    return under && !im->used_up(n);
}

void SlotMarks::update(float) {
    for (int n = 1; n <= 20; ++n)
        if (SceneObject* m = list_at(Marks_Go, static_cast<std::size_t>(n - 1) % 10 * 2 + (n > 10)).get())
            m->set_shown(marked(n));
}

}  // namespace tatami
