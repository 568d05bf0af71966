#pragma once
// SlotMarks: a slot of the bar shows only the highest of its three items found, so the items it
// still holds under that one are drawn as small marks in its upper corners (item k at the left,
// item k + 10 at the right) while they are found and not used up: the ladle's slot shows that it
// still holds the knife. The ladle is drawn with its water once it has been filled, as its close-up
// shows it: `Watered_Go` over slot 1 while the slot shows the ladle, and the ladle's own mark. It
// reads ItemManager's flags and used-up conditions; nothing of the inventory changes.
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class ItemManager;

class SlotMarks : public Behaviour {
  public:
    static void describe(TypeBuilder<SlotMarks>& t);
    // Entry 2 (k - 1) is the mark of item k in slot k, entry 2 (k - 1) + 1 that of item k + 10.
    ObjectList Marks_Go;
    // The watered ladle over slot 1's picture (beneath the slot's cover); its picture is also the
    // ladle's mark once the ladle is filled.
    ObjRef Watered_Go;

    void start() override;
    void update(float dt) override;
    // Whether item n (1 ... 20) is held under a later item of its slot and not used up.
    bool marked(int n) const;
    // Whether the ladle (item 11) holds water: the close-up's own test (`water_In` = 1).
    bool watered() const;

  private:
    BehaviourRef<ItemManager> items_;
};

}  // namespace tatami
