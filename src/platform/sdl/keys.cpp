/*
 * Turns a key action into a tap on a matching control. resolve() walks the scene tree and files
 * controls by binding label; press() tries them in that order and stops at the first it can tap.
 * resolve() has to run before press() can find anything.
 */
#include "platform/sdl/keys.h"

namespace tatami {

// Indexed by KeyAction, so the order must match the enum: Slot1 is 3, the fourth entry.
const std::array<const char*, kKeyActions> kKeyBindings = {
    "MoveManager.PushButtonLeft",    "MoveManager.PushButtonRight",  "MoveManager.PushButtonBack",
    "ItemManager.PushItem1sentaku",  "ItemManager.PushItem2sentaku", "ItemManager.PushItem3sentaku",
    "ItemManager.PushItem4sentaku",  "ItemManager.PushItem5sentaku", "ItemManager.PushItem6sentaku",
    "ItemManager.PushItem7sentaku",  "ItemManager.PushItem8sentaku", "ItemManager.PushItem9sentaku",
    "ItemManager.PushItem10sentaku",
};

void KeyControls::resolve(const Engine& e) {
    for (auto& f : found_) f.clear();
    struct Walk {
        KeyControls& k;
        void operator()(SceneObject* o) {
            if (o->control)
                for (const Binding& b : o->control->bindings)
                    for (int a = 0; a < kKeyActions; ++a)
                        if (b.label == kKeyBindings[static_cast<std::size_t>(a)]) {
                            auto& list = k.found_[static_cast<std::size_t>(a)];
                            // An object's bindings are handled together, so a repeat can only be
                            // the last entry.
                            if (list.empty() || !(list.back() == ObjRef(o))) list.emplace_back(o);
                        }
            for (SceneObject* c : o->children) (*this)(c);
        }
    } walk{*this};
    for (SceneObject* r : e.roots()) walk(r);
}

bool KeyControls::press(Engine& e, KeyAction a) const {
    for (const ObjRef& ref : found_[static_cast<std::size_t>(a)]) {
        SceneObject* o = ref.get();
        if (!o || !o->visible()) continue;
        Vec3 c = e.control_centre(*o);
        // A covered control is passed over and the next one tried.
        if (e.hit_test(c.x, c.y) != o) continue;
        e.tap(c.x, c.y);
        return true;
    }
    return false;
}

}  // namespace tatami
