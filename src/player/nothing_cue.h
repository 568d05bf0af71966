#pragma once
// NothingCue: a tap that the rules answer with nothing shows that it was seen. A lock's handle
// that does not open, an item used where it does not fit, a doll stand that takes nothing from the
// selected slot: a crossed stone disc shakes where the tap landed, for kSeconds, and a dull click
// sounds. It reads the rules' own state before and after the tap (the lock flags, the selected
// slot, the doll stands) and changes nothing of it. The click goes out as a presentation sound
// (Audio::play_cue), which the recording keeps apart: what the rules play is all a replay hears.
#include <array>
#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class MoveManager;
class ItemManager;

class NothingCue : public Behaviour {
  public:
    static void describe(TypeBuilder<NothingCue>& t);
    ObjectList Locks_Go;               // the open controls PassOpen1 ... PassOpen17, entry N - 1 for lock N
    ObjectList Uses_Go;                // the item-use targets and the doll stands
    ObjRef Mark_Go;                    // the disc that shakes, a child of an object at the canvas's centre
    const Clip* Click_Clip = nullptr;  // the dull click

    static constexpr double kSeconds = 0.35;
    static constexpr float kShake = 12;  // canvas units to each side at first
    static constexpr float kTurns = 4;   // left-right swings in kSeconds

    void start() override;
    void update(float dt) override;
    bool shaking() const { return started_ >= 0; }

  private:
    bool nothing_happened(float x, float y) const;
    void remember();
    AudioSource audio_;
    BehaviourRef<MoveManager> moves_;
    BehaviourRef<ItemManager> items_;
    double judged_ = -1;  // the last tap judged (its time)
    std::int32_t slot_ = 0;
    std::array<std::int32_t, 3> stands_{};
    double started_ = -1;
    float x_ = 0, y_ = 0;
};

}  // namespace tatami
