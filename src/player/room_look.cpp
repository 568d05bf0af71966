/*
 * Shows or hides a set of objects according to fields of other managers. start() resolves the
 * named fields to pointers once; update() then reads through them each frame by way of holds() and
 * gives every object in Look_Go the same answer.
 */
#include "player/room_look.h"

#include "player/hint_manager.h"

namespace tatami {

void RoomLook::describe(TypeBuilder<RoomLook>& t) {
    t.field("flag", &RoomLook::flag)
        .field("also", &RoomLook::also)
        .field("unless", &RoomLook::unless)
        .field("value", &RoomLook::value)
        .field("Look_Go", &RoomLook::Look_Go);
}

void RoomLook::start() {
    flag_ = nullptr;
    flag_list_ = nullptr;
    if (flag.find('[') != std::string::npos) {
        // a list's entry: found once here, read every frame by its index
        try {
            // A name that fails to resolve here leaves flag_list_ null; holds() then finds flag_
            // null too and keeps the look hidden.
            FieldRef f = find_field(engine(), flag);
            if (f.info->kind == FieldKind::IntList && f.index >= 0) {
                flag_list_ = static_cast<const IntList*>(f.info->ptr(*f.beh));
                flag_at_ = static_cast<std::size_t>(f.index);
            }
        } catch (const FieldRefError&) {
        }
    } else if (!flag.empty()) {
        flag_ = HintManager::resolve_flag(engine(), flag);
    }
    if (!also.empty()) also_ = HintManager::resolve_flag(engine(), also);
    if (!unless.empty()) unless_ = HintManager::resolve_flag(engine(), unless);
    update(0);
}

bool RoomLook::holds() const {
    if (flag_list_) {
        if (list_at(*flag_list_, flag_at_) != value) return false;
    } else if (!flag.empty() && (!flag_ || *flag_ != value)) {
        return false;
    }
    if (!also.empty() && (!also_ || *also_ != 1)) return false;
    // An unresolved unless blocks nothing, whereas an unresolved flag or also hides the look.
    return !(unless_ && *unless_ == 1);
}

void RoomLook::update(float) {
    bool on = holds();
    for (const ObjRef& r : Look_Go)
        if (SceneObject* o = r.get()) o->set_shown(on);
}

}  // namespace tatami
