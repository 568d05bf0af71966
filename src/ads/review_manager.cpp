#include "ads/review_manager.h"

#include "navigation/move_manager.h"

namespace tatami {

void ReviewManager::describe(TypeBuilder<ReviewManager>& t) {
    t.field("conect", &ReviewManager::conect, {.scene = false})
        .op("PushButtonReview_0", &ReviewManager::PushButtonReview_0)
        .private_op("PushButtonReview_1", &ReviewManager::PushButtonReview_1);
}

// As the scene is built, so a tap before the first frame finds it.
void ReviewManager::awake() {
    conect = ObjRef(find_object("MoveManager"));
    move_ = BehaviourRef<MoveManager>(conect.get());
}

void ReviewManager::PushButtonReview_0() {
    if (MoveManager* m = move_.get(); m && m->door == 1)
        invoke(&ReviewManager::PushButtonReview_1, kReviewDelay);
}

void ReviewManager::PushButtonReview_1() {}

}  // namespace tatami
