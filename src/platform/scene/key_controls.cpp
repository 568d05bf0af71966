/*
 * Lists each key action's controls by matching binding labels against the key table, parents
 * before children, then turns a press into at most one tap.
 */
#include "platform/scene/key_controls.h"

namespace tatami {

void KeyControls::follow(const Engine& e) {
    // loads_ starts at the largest 64-bit value, so a first call at a count of 0 still resolves.
    if (e.scene_loads() != loads_) resolve(e);
}

void KeyControls::resolve(const Engine& e) {
    loads_ = e.scene_loads();
    for (auto& f : found_) f.clear();
    struct Walk {
        KeyControls& k;
        const Registry& r;
        void operator()(SceneObject* o) {
            if (o->control)
                for (const Binding& b : o->control->bindings)
                    for (int a = 0; a < kKeyActions; ++a)
                        if (const std::string& want = r.key_binding(static_cast<KeyAction>(a));
                            !want.empty() && b.label == want) {
                            auto& list = k.found_[static_cast<std::size_t>(a)];
                            // One object's bindings are visited in a row, so comparing with the
                            // last entry alone keeps it from being listed twice.
                            if (list.empty() || !(list.back() == ObjRef(o))) list.emplace_back(o);
                        }
            for (SceneObject* c : o->children) (*this)(c);
        }
    } walk{*this, e.registry()};
    for (SceneObject* r : e.roots()) walk(r);
}

bool KeyControls::press(Engine& e, KeyAction a) const {
    for (const ObjRef& ref : found_[static_cast<std::size_t>(a)]) {
        SceneObject* o = ref.get();
        if (!o || !o->visible()) continue;
        Vec3 c = e.control_centre(*o);
        // When something else takes the tap at this centre, a later control in the list may still
        // answer the key.
        if (e.hit_test(c.x, c.y) != o) continue;
        e.tap(c.x, c.y);
        return true;
    }
    return false;
}

}  // namespace tatami
