#pragma once
// OkCue: a lock's OK button shows that the code it confirms is right. The OK's own tap shows its
// pressed look and clicks whether the code is right or not; after a tap on it that leaves the
// panel's lock ready to open on its handle (the solved signal holds 1, or the lock's puzzle shows
// its answer now), a warm ring lights around the OK for kSeconds, fading, and a soft click sounds
// as a presentation sound (Audio::play_cue). It reads the board and the lock flags after the tap
// and changes nothing of them; a handle that then stays shut is NothingCue's.
#include <array>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class MoveManager;
class ButtonPassManager;

class OkCue : public Behaviour {
  public:
    static void describe(TypeBuilder<OkCue>& t);
    ObjectList Oks_Go;                 // the OK controls
    IntList Locks_In;                  // the lock each OK belongs to (N of AButton_Pass_OpenN)
    ObjectList Lit_Go;                 // the ring over each OK
    const Clip* Click_Clip = nullptr;  // the soft click

    static constexpr double kSeconds = 0.8;
    static constexpr std::size_t kMost = 4;  // OK buttons this can light

    void start() override;
    void update(float dt) override;
    // Whether lock N would open on its handle now, as far as its code goes.
    bool accepted(int lock) const;

  private:
    AudioSource audio_;
    BehaviourRef<MoveManager> moves_;
    BehaviourRef<ButtonPassManager> board_;
    double judged_ = -1;                  // the last tap judged (its time)
    std::array<double, kMost> lit_at_{};  // when each ring lit; < 0: dark
};

}  // namespace tatami
