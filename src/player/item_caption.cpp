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
        .field("Turn_Go", &ItemCaption::Turn_Go);
}

int ItemCaption::item_of_entry(int entry) {
    if (entry >= 1 && entry <= 30) return entry;
    if (entry == static_cast<int>(ItemManager::kAboutWateredItem11)) return 11;
    if (entry == static_cast<int>(ItemManager::kAboutItem1Second)) return 1;
    if (entry == static_cast<int>(ItemManager::kAboutItem2Second)) return 2;
    return 0;
}

void ItemCaption::start() {
    items_ = BehaviourRef<ItemManager>(find_object("ItemManager"));
    for (int n = 1; n <= 30; ++n) {
        name_[n].load(engine(), "item.name." + std::to_string(n));
        desc_[n].load(engine(), "item.desc." + std::to_string(n));
    }
    turn_.load(engine(), "item.turn");
    choice_.bind(engine());
}

void ItemCaption::update(float) {
    ItemManager* im = items_.get();
    SceneObject* about = im ? im->About_Item.get() : nullptr;
    SceneObject* panel = im ? im->Item_Panel.get() : nullptr;
    bool open =
        panel && panel->pos.x == ItemManager::kPanelOpen.x && panel->pos.y == ItemManager::kPanelOpen.y;
    if (SceneObject* band = Band_Go.get()) band->set_shown(open);
    if (!open) return;
    int item = 0, entry = 0;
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
}

}  // namespace tatami
