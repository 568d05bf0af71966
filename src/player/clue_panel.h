#pragma once
// CluePanel: the clues of a place the rules no longer let the player enter, shown again. Once the
// candle lock is open the alcove's hotspot is inert by the rules, but the scroll box's candle order
// and the lit lamp's windows are clues the player may still need; a tap on the alcove (a control
// RoomLook shows only then) opens this panel with their pictures, and any tap closes it. No rule's
// field, view or sound changes.
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class CluePanel : public Behaviour {
  public:
    static void describe(TypeBuilder<CluePanel>& t);
    ObjRef Panel_Go;  // hidden until Open, hidden again by Close

    void start() override;
    void Open();
    void Close();
};

}  // namespace tatami
