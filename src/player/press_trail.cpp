/*
 * Keeps the latest accepted key presses of one panel and draws them as a row of marks. update()
 * clears the row while the player is at another cell, and otherwise lets pressed_key() judge a new
 * tap. It then records the panel's picture for the next frame's comparison and calls draw(). Only
 * the first count_ entries of trail_ are valid.
 */
#include "player/press_trail.h"

#include <algorithm>

#include "navigation/atlas.h"
#include "navigation/move_manager.h"
#include "platform/scene/engine.h"

namespace tatami {

void PressTrail::describe(TypeBuilder<PressTrail>& t) {
    t.field("View", &PressTrail::View)
        .field("Keys_Go", &PressTrail::Keys_Go)
        .field("Panel_Go", &PressTrail::Panel_Go)
        .field("Guard_In", &PressTrail::Guard_In)
        .field("Marks_Go", &PressTrail::Marks_Go)
        .field("Back_Go", &PressTrail::Back_Go)
        .field("Marks_Sp", &PressTrail::Marks_Sp);
}

void PressTrail::start() {
    moves_ = BehaviourRef<MoveManager>(find_object("MoveManager"));
    cell_ = atlas::find(View);
    if (const SceneObject* p = Panel_Go.get()) rest_ = panel_before_ = p->image.picture;
    judged_ = engine().last_tap().at;  // a tap of an earlier scene is not this one's
    count_ = 0;
    draw();
}

// The key the tap at (x, y) pressed, as the rules show it now; -1 for none.
int PressTrail::pressed_key(float x, float y) const {
    const SceneObject* o = engine().hit_test(x, y);
    if (!o) return -1;
    for (std::size_t k = 0; k < Keys_Go.size(); ++k) {
        if (Keys_Go[k].get() != o) continue;
        // Only the step from the rest picture to another one counts, so panel_before_ must still
        // be the last frame's picture here.
        if (const SceneObject* p = Panel_Go.get())
            return panel_before_ == rest_ && p->image.picture != rest_ ? static_cast<int>(k) : -1;
        const MoveManager* mm = moves_.get();
        // With no manager, or Guard_In outside 1 to kLockFlags, nothing bars the keys and a tap on
        // one counts.
        bool shut = !mm || Guard_In < 1 || Guard_In > progress::kLockFlags || mm->topen[Guard_In] == 0;
        return shut ? static_cast<int>(k) : -1;
    }
    return -1;
}

void PressTrail::update(float) {
    MoveManager* mm = moves_.get();
    std::size_t most = std::min(Marks_Go.size(), kMost);
    if (mm && mm->wall_cell() != cell_) {
        count_ = 0;  // the player left the panel; the rules' count went with them
    } else {
        const Engine::TapMark& tap = engine().last_tap();
        if (tap.at >= 0 && tap.at != judged_) {
            judged_ = tap.at;
            int k = pressed_key(tap.x, tap.y);
            if (k >= 0 && most > 0) {
                // A full row drops its oldest: with three marks, 4 1 2 rotates to 1 2 4, count_
                // falls to 2 and a new 5 overwrites the 4, giving 1 2 5.
                if (count_ == most)
                    std::rotate(trail_.begin(), trail_.begin() + 1, trail_.begin() + count_--);
                trail_[count_++] = static_cast<std::int8_t>(k);
            }
        }
    }
    // Also reached while the player is elsewhere, so a tap made there is not judged on return.
    judged_ = engine().last_tap().at;
    if (const SceneObject* p = Panel_Go.get()) panel_before_ = p->image.picture;
    draw();
}

void PressTrail::draw() {
    if (SceneObject* b = Back_Go.get()) b->set_shown(count_ > 0);
    for (std::size_t i = 0; i < Marks_Go.size(); ++i) {
        SceneObject* m = Marks_Go[i].get();
        if (!m) continue;
        bool on = i < count_;
        if (on) m->set_picture(list_at(Marks_Sp, static_cast<std::size_t>(trail_[i])));
        m->set_shown(on);
    }
}

}  // namespace tatami
