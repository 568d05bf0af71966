#pragma once
// ItemCaption: the name and the one line about the item the close-up shows, under the close-up
// picture, and for an item whose picture can be turned over, a line saying so. A slot shows only
// the highest of its items, so a line also names the items its slot still holds under the one
// shown (found and not used up: the ladle's close-up says the slot also holds the knife), and
// their small pictures stand in the panel beside its Back. It reads which entry of
// ItemManager.about_Item the close-up shows and the slot's flags; nothing of the inventory changes.
#include <array>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "player/language.h"
#include "player/text_label.h"

namespace tatami {

class ItemManager;

class ItemCaption : public Behaviour {
  public:
    static void describe(TypeBuilder<ItemCaption>& t);
    ObjRef Band_Go;           // the band above the close-up panel, shown while the panel is open
    ObjRef Name_Go;           // the item's name
    ObjRef Desc_Go;           // its line of description
    ObjRef Turn_Go;           // "tap the picture to turn it over", on the front of items 1 and 2
    ObjRef Held_Go;           // "also holds: ...", the items held under the one shown
    ObjectList Held_Pics_Go;  // their small pictures in the panel, the lower item first

    void start() override;
    void update(float dt) override;

    // The item an entry of about_Item shows (0: none): entry N is item N, the full ladle is item
    // 11, the second pictures are items 1 and 2.
    static int item_of_entry(int entry);
    // Every string the caption draws.
    static std::vector<std::string> keys();
    // The items held under the shown item `shown` in its slot, found and not used up, the lower
    // first; 0 where there is none.
    std::array<int, 2> held_under(int shown) const;

  private:
    BehaviourRef<ItemManager> items_;
    player::TextPictures name_[31], desc_[31], turn_, held_[21], held_both_[11];
    const Picture* watered_ = nullptr;  // the bar's picture of the filled ladle
    player::TextChoice choice_;
};

}  // namespace tatami
