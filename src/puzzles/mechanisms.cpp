/*
 * Works on the state that the scene objects and integer lists already hold, and stores nothing
 * itself. Dials and tiles go through shows and set_picture, which compare and assign picture
 * pointers; overlay puzzles go through set_shown and write the matching list entry alongside. The
 * puzzles call a changing function first and then shows_targets or states_are to judge the result.
 */
#include "puzzles/mechanisms.h"

namespace tatami::board {

bool shows(const ObjRef& control, const PictureList& list, std::size_t entry) {
    const SceneObject* o = control.get();
    const Picture* p = list_at(list, entry);
    return o && p && o->image.picture == p;
}

void next_picture(const ObjRef& control, const PictureList& list, std::size_t cycle) {
    SceneObject* o = control.get();
    if (!o || cycle == 0) return;
    for (std::size_t i = 0; i < cycle; ++i) {
        if (shows(control, list, i)) {
            // With a cycle of 4, entry 3 wraps to 0. The return is needed: otherwise the picture
            // just set would match on the next round and step again.
            set_picture(control, list, i + 1 == cycle ? 0 : i + 1);
            return;
        }
    }
}

bool shows_targets(const ObjectList& controls, const PictureList& list, const Row& target) {
    for (std::size_t i = 0; i < target.size(); ++i)
        if (!shows(list_at(controls, i), list, static_cast<std::size_t>(target[i]))) return false;
    return true;
}

// lists is a bare pointer, so it must hold at least target.size() lists.
bool shows_targets(const ObjectList& controls, const PictureList* lists, const Row& target) {
    for (std::size_t i = 0; i < target.size(); ++i)
        if (!shows(list_at(controls, i), lists[i], static_cast<std::size_t>(target[i]))) return false;
    return true;
}

void set_picture(const ObjRef& control, const PictureList& list, std::size_t entry) {
    SceneObject* o = control.get();
    const Picture* p = list_at(list, entry);
    if (o && p) o->set_picture(p);
}

void set_shown(const ObjRef& o, bool shown) {
    if (SceneObject* s = o.get()) s->set_shown(shown);
}

void toggle_overlay(const ObjectList& overlays, IntList& states, std::size_t n) {
    // states is indexed directly below, so the range check must come first.
    if (n >= states.size()) return;
    bool on = states[n] == 0;
    set_shown(list_at(overlays, n), on);
    states[n] = on ? 1 : 0;
}

void fill_once(const ObjectList& overlays, IntList& states, std::size_t n) {
    if (n >= states.size() || states[n] != 0) return;
    set_shown(list_at(overlays, n), true);
    states[n] = 1;
}

void empty_all(const ObjectList& overlays, IntList& states, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n) {
        set_shown(list_at(overlays, n), false);
        if (n < states.size()) states[n] = 0;
    }
}

bool states_are(const IntList& states, const Row& row) {
    // Entries beyond the row are ignored, but a list shorter than the row fails.
    for (std::size_t i = 0; i < row.size(); ++i)
        if (i >= states.size() || states[i] != row[i]) return false;
    return true;
}

}  // namespace tatami::board
