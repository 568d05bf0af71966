#pragma once
// ItemCaption: the name and the one line about the item the close-up shows, under the close-up
// picture, and for an item whose picture can be turned over, a line saying so. It reads which
// entry of ItemManager.about_Item the close-up shows; nothing of the inventory changes.
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "player/language.h"
#include "player/text_label.h"

namespace tatami {

class ItemManager;

class ItemCaption : public Behaviour {
  public:
    static void describe(TypeBuilder<ItemCaption>& t);
    ObjRef Band_Go;  // the band above the close-up panel, shown while the panel is open
    ObjRef Name_Go;  // the item's name
    ObjRef Desc_Go;  // its line of description
    ObjRef Turn_Go;  // "tap the picture to turn it over", on the front of items 1 and 2

    void start() override;
    void update(float dt) override;

    // The item an entry of about_Item shows (0: none): entry N is item N, the full ladle is item
    // 11, the second pictures are items 1 and 2.
    static int item_of_entry(int entry);

  private:
    BehaviourRef<ItemManager> items_;
    player::TextPictures name_[31], desc_[31], turn_;
    player::TextChoice choice_;
};

}  // namespace tatami
