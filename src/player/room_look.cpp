#include "player/room_look.h"

#include "player/hint_manager.h"

namespace tatami {

void RoomLook::describe(TypeBuilder<RoomLook>& t) {
    t.field("flag", &RoomLook::flag)
        .field("also", &RoomLook::also)
        .field("unless", &RoomLook::unless)
        .field("Look_Go", &RoomLook::Look_Go);
}

void RoomLook::start() {
    if (!flag.empty()) flag_ = HintManager::resolve_flag(engine(), flag);
    if (!also.empty()) also_ = HintManager::resolve_flag(engine(), also);
    if (!unless.empty()) unless_ = HintManager::resolve_flag(engine(), unless);
    update(0);
}

bool RoomLook::holds() const {
    if (!flag.empty() && (!flag_ || *flag_ != 1)) return false;
    if (!also.empty() && (!also_ || *also_ != 1)) return false;
    return !(unless_ && *unless_ == 1);
}

void RoomLook::update(float) {
    bool on = holds();
    for (const ObjRef& r : Look_Go)
        if (SceneObject* o = r.get()) o->set_shown(on);
}

}  // namespace tatami
