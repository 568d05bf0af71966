#include "player/nothing_cue.h"

#include <cmath>

#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "platform/scene/engine.h"

namespace tatami {

void NothingCue::describe(TypeBuilder<NothingCue>& t) {
    t.field("Locks_Go", &NothingCue::Locks_Go)
        .field("Uses_Go", &NothingCue::Uses_Go)
        .field("Mark_Go", &NothingCue::Mark_Go)
        .field("Click_Clip", &NothingCue::Click_Clip);
}

void NothingCue::start() {
    audio_ = own_audio_source();
    moves_ = BehaviourRef<MoveManager>(find_object("MoveManager"));
    items_ = BehaviourRef<ItemManager>(find_object("ItemManager"));
    judged_ = engine().last_tap().at;  // a tap of an earlier scene is not this one's
    remember();
}

// What the rules held at the end of the frame, for the next frame's taps.
void NothingCue::remember() {
    const ItemManager* im = items_.get();
    if (!im) return;
    slot_ = im->item_Flame_Set;
    for (std::size_t i = 0; i < stands_.size(); ++i) stands_[i] = list_at(im->Kokesi_In, i);
}

// The tap at (x, y) reached a lock's handle that stayed shut, or an item-use target or doll
// stand that left the selected slot selected and every stand as it was.
bool NothingCue::nothing_happened(float x, float y) const {
    const SceneObject* o = engine().hit_test(x, y);
    if (!o) return false;
    if (const MoveManager* mm = moves_.get())
        for (std::size_t i = 0; i < Locks_Go.size(); ++i)
            if (Locks_Go[i].get() == o) return mm->topen[i + 1] != 1;
    const ItemManager* im = items_.get();
    if (!im || slot_ == 0 || im->item_Flame_Set != slot_) return false;
    for (std::size_t i = 0; i < stands_.size(); ++i)
        if (list_at(im->Kokesi_In, i) != stands_[i]) return false;
    for (const ObjRef& u : Uses_Go)
        if (u.get() == o) return true;
    return false;
}

void NothingCue::update(float) {
    const Engine::TapMark& tap = engine().last_tap();
    if (tap.at >= 0 && tap.at != judged_) {
        judged_ = tap.at;
        if (nothing_happened(tap.x, tap.y)) {
            started_ = engine().clock(), x_ = tap.x, y_ = tap.y;
            audio_.play_cue(Click_Clip);
        }
    }
    remember();
    SceneObject* mark = Mark_Go.get();
    if (!mark || started_ < 0) return;
    double t = engine().clock() - started_;
    if (t >= kSeconds) {
        started_ = -1;
        mark->set_shown(false);
        return;
    }
    float left = static_cast<float>(1 - t / kSeconds);
    float swing = std::sin(static_cast<float>(t / kSeconds) * kTurns * 2 * 3.14159265f);
    mark->set_pos(x_ + kShake * left * swing, y_, 0);
    mark->set_alpha(left);
    mark->set_shown(true);
}

}  // namespace tatami
