#pragma once
// PressTrail: a press-sequence panel shows the presses entered so far. The rules show a press for
// 0.2 s only (the panel's pressed picture, a key's pressed overlay) and keep the count in the
// solved signal, which says nothing a player can read; so a row of small marks, one for each key
// the rules took, the latest at the right, stands on the panel until the player leaves its view:
// the last Marks_Go.size() presses, as the clue is read. A press counts when the rules show it
// pressed after the tap: a Button panel's picture left its rest picture with this tap (a tap while
// it is still down does nothing, and leaves no mark), a Tika key shows its pressed overlay while
// the group's guarding lock is shut. It reads the pictures, the lock flag and the view; nothing of
// the rules changes.
#include <array>
#include <cstdint>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class MoveManager;

class PressTrail : public Behaviour {
  public:
    static void describe(TypeBuilder<PressTrail>& t);
    std::string View;           // the panel's view
    ObjectList Keys_Go;         // the key controls, key 1 first
    ObjRef Panel_Go;            // a Button panel: its picture shows the key held down
    std::int32_t Guard_In = 0;  // a Tika group: the lock whose open flag stops its pressed look
    ObjectList Marks_Go;        // the row of marks, left to right
    ObjRef Back_Go;             // the plate behind the row, shown with the first mark
    PictureList Marks_Sp;       // the mark of each key

    static constexpr std::size_t kMost = 8;  // marks in a row

    void start() override;
    void update(float dt) override;
    // The presses on the row now, oldest first (key indices from 0).
    std::size_t count() const { return count_; }
    int key_at(std::size_t i) const { return i < count_ ? trail_[i] : -1; }

  private:
    int pressed_key(float x, float y) const;
    void draw();
    BehaviourRef<MoveManager> moves_;
    int cell_ = -1;                          // the view's cell in the atlas
    const Picture* rest_ = nullptr;          // the Button panel's rest picture
    const Picture* panel_before_ = nullptr;  // its picture at the end of the last frame
    double judged_ = -1;                     // the last tap judged (its time)
    std::array<std::int8_t, kMost> trail_{};
    std::size_t count_ = 0;
};

}  // namespace tatami
