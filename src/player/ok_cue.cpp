/*
 * Turns a tap on a lock's OK into a fading ring and a click. update() judges a new tap once,
 * matches what lies under it to an entry of Oks_Go, asks accepted() about the lock at the same
 * index and stamps that index in lit_at_. The same call then draws the rings from their stamps, so
 * the three lists must stay in step.
 */
#include "player/ok_cue.h"

#include "navigation/move_manager.h"
#include "platform/scene/engine.h"
#include "puzzles/button_pass_manager.h"

namespace tatami {

void OkCue::describe(TypeBuilder<OkCue>& t) {
    t.field("Oks_Go", &OkCue::Oks_Go)
        .field("Locks_In", &OkCue::Locks_In)
        .field("Lit_Go", &OkCue::Lit_Go)
        .field("Click_Clip", &OkCue::Click_Clip);
}

void OkCue::start() {
    audio_ = own_audio_source();
    moves_ = BehaviourRef<MoveManager>(find_object("MoveManager"));
    board_ = BehaviourRef<ButtonPassManager>(find_object("ButtonPassManager"));
    judged_ = engine().last_tap().at;  // a tap of an earlier scene is not this one's
    lit_at_.fill(-1);
    for (const ObjRef& r : Lit_Go)
        if (SceneObject* o = r.get()) o->set_shown(false);
}

bool OkCue::accepted(int lock) const {
    const MoveManager* mm = moves_.get();
    const ButtonPassManager* b = board_.get();
    // The range test stands before topen is indexed, and a lock whose flag is already 1 is
    // refused.
    if (!mm || !b || lock < 1 || lock > progress::kLockFlags || mm->topen[lock] == 1) return false;
    return b->buttonNo == 1 || b->shows_answer(lock);
}

void OkCue::update(float) {
    const Engine::TapMark& tap = engine().last_tap();
    if (tap.at >= 0 && tap.at != judged_) {
        judged_ = tap.at;
        const SceneObject* o = engine().hit_test(tap.x, tap.y);
        for (std::size_t i = 0; o && i < Oks_Go.size() && i < kMost; ++i)
            if (Oks_Go[i].get() == o && accepted(list_at(Locks_In, i))) {
                lit_at_[i] = engine().clock();
                audio_.play_cue(Click_Clip);
            }
    }
    for (std::size_t i = 0; i < Lit_Go.size() && i < kMost; ++i) {
        SceneObject* ring = Lit_Go[i].get();
        if (!ring || lit_at_[i] < 0) continue;
        double t = engine().clock() - lit_at_[i];
        if (t >= kSeconds) {
            lit_at_[i] = -1;
            ring->set_shown(false);
            continue;
        }
        // Fades in a straight line: 0.2 s after lighting alpha is 0.75, at 0.6 s it is 0.25.
        ring->set_alpha(static_cast<float>(1 - t / kSeconds));
        ring->set_shown(true);
    }
}

}  // namespace tatami
