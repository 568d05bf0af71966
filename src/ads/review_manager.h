#pragma once
// ReviewManager: arms the review step 10 s after its tap when the scene's `door` of MoveManager is 1.
// The step itself shows nothing in this game.
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class MoveManager;

class ReviewManager : public Behaviour {
  public:
    static void describe(TypeBuilder<ReviewManager>& t);

    ObjRef conect;  // "MoveManager", looked up when the scene is built

    void awake() override;
    void PushButtonReview_0();
    void PushButtonReview_1();

    static constexpr double kReviewDelay = 10.0;

  private:
    BehaviourRef<MoveManager> move_;
};

}  // namespace tatami
