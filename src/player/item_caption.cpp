/*
 * Works out each frame which item the close-up shows by matching its picture against ItemManager's
 * about_Item, then draws the name, description, turn prompt and the items held beneath. start()
 * must run first, as it finds the manager and loads the pictures. Items whose numbers differ by
 * ten share a slot (1, 11 and 21), and the index arithmetic rests on that.
 */
#include "player/item_caption.h"

#include <string>

#include "inventory/item_manager.h"
#include "platform/scene/engine.h"
#include "player/text_label.h"

namespace tatami {

void ItemCaption::describe(TypeBuilder<ItemCaption>& t) {
    t.field("Band_Go", &ItemCaption::Band_Go)
        .field("Name_Go", &ItemCaption::Name_Go)
        .field("Desc_Go", &ItemCaption::Desc_Go)
        .field("Turn_Go", &ItemCaption::Turn_Go)
        .field("Held_Go", &ItemCaption::Held_Go)
        .field("Held_Pics_Go", &ItemCaption::Held_Pics_Go);
}

int ItemCaption::item_of_entry(int entry) {
    if (entry >= 1 && entry <= 30) return entry;
    if (entry == static_cast<int>(ItemManager::kAboutWateredItem11)) return 11;
    if (entry == static_cast<int>(ItemManager::kAboutItem1Second)) return 1;
    if (entry == static_cast<int>(ItemManager::kAboutItem2Second)) return 2;
    return 0;
}

// Steps up the slot by tens from its lowest item: for 21 it starts at (21 - 1) % 10 + 1 = 1 and
// tests 1 and 11. Items 1 to 10 have nothing beneath them. The limit of 30 also keeps the result
// within its two places, as 31 would test three items.
std::array<int, 2> ItemCaption::held_under(int shown) const {
    std::array<int, 2> out{};
    const ItemManager* im = items_.get();
    if (!im || shown < 11 || shown > 30) return out;
    std::size_t i = 0;
    for (int n = (shown - 1) % 10 + 1; n < shown; n += 10)
        if (im->haveItem[n] == 1 && !im->used_up(n)) out[i++] = n;
    return out;
}

// Must list the same keys that start() loads. The held lines stop at 20 because items 21 to 30 are
// the top of their slots and are never held under another.
std::vector<std::string> ItemCaption::keys() {
    std::vector<std::string> k;
    for (int n = 1; n <= 30; ++n) {
        k.push_back("item.name." + std::to_string(n));
        k.push_back("item.desc." + std::to_string(n));
    }
    k.push_back("item.turn");
    for (int n = 1; n <= 20; ++n) k.push_back("item.held." + std::to_string(n));
    for (int n = 1; n <= 10; ++n) k.push_back("item.held." + std::to_string(n) + ".both");
    return k;
}

void ItemCaption::start() {
    items_ = BehaviourRef<ItemManager>(find_object("ItemManager"));
    // Arrays are indexed by item number, so place 0 stays unused.
    for (int n = 1; n <= 30; ++n) {
        name_[n].load(engine(), "item.name." + std::to_string(n));
        desc_[n].load(engine(), "item.desc." + std::to_string(n));
    }
    turn_.load(engine(), "item.turn");
    for (int n = 1; n <= 20; ++n) held_[n].load(engine(), "item.held." + std::to_string(n));
    for (int k = 1; k <= 10; ++k) held_both_[k].load(engine(), "item.held." + std::to_string(k) + ".both");
    watered_ = engine().pictures().get("art/items/item11_water");
    choice_.bind(engine());
}

void ItemCaption::update(float) {
    ItemManager* im = items_.get();
    SceneObject* about = im ? im->About_Item.get() : nullptr;
    SceneObject* panel = im ? im->Item_Panel.get() : nullptr;
    // The panel counts as open when it stands exactly at kPanelOpen. Without a manager or a panel
    // this is false and the band is hidden.
    bool open =
        panel && panel->pos.x == ItemManager::kPanelOpen.x && panel->pos.y == ItemManager::kPanelOpen.y;
    if (SceneObject* band = Band_Go.get()) band->set_shown(open);
    if (!open) return;
    // Both stay 0 when no entry matches, and the calls of put below then hide everything.
    int item = 0, entry = 0;
    // Without the test for a picture, an empty close-up could match an empty entry of about_Item.
    if (about && about->image.picture)
        for (std::size_t i = 0; i < im->about_Item.size(); ++i)
            if (im->about_Item[i] == about->image.picture) {
                entry = static_cast<int>(i);
                item = item_of_entry(entry);
                break;
            }
    auto put = [](const ObjRef& r, const Picture* p) {
        if (SceneObject* o = r.get()) {
            o->set_shown(p != nullptr);
            if (p) o->set_picture(p);
        }
    };
    put(Name_Go, item ? name_[item].get(choice_) : nullptr);
    put(Desc_Go, item ? desc_[item].get(choice_) : nullptr);
    // Only the front of the knife and the fan turns over, once: the turned picture needs no prompt.
    put(Turn_Go, entry == 1 || entry == 2 ? turn_.get(choice_) : nullptr);
    std::array<int, 2> held = held_under(item);
    // held_under fills from the front, so a second item implies a first. Under 23, items 3 and 13
    // give held_both_[3]; 13 alone gives held_[13].
    const Picture* line = held[1]   ? held_both_[(held[0] - 1) % 10 + 1].get(choice_)
                          : held[0] ? held_[held[0]].get(choice_)
                                    : nullptr;
    put(Held_Go, line);
    for (std::size_t i = 0; i < Held_Pics_Go.size(); ++i) {
        // Objects beyond the two places get 0 and are hidden.
        int n = i < held.size() ? held[i] : 0;
        // The filled ladle has its own picture, used for item 11 while water_In is 1. Otherwise
        // the slot's list serves: item 3 is entry 1 of item[3], item 13 entry 2.
        const Picture* p = nullptr;
        if (n)
            p = n == 11 && im->water_In == 1 && watered_
                    ? watered_
                    : list_at(im->item[(n - 1) % 10 + 1], n > 10 ? 2 : 1);
        put(Held_Pics_Go[i], p);
    }
}

}  // namespace tatami
