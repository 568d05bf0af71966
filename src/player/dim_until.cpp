/*
 * Looks the flag's address up once in start() and reads through it each frame after that.
 */
#include "player/dim_until.h"

#include "player/hint_manager.h"

namespace tatami {

void DimUntil::describe(TypeBuilder<DimUntil>& t) {
    t.field("flag", &DimUntil::flag).field("Dim_Go", &DimUntil::Dim_Go).field("alpha", &DimUntil::alpha);
}

void DimUntil::start() {
    flag_ = HintManager::resolve_flag(engine(), flag);
    update(0);
}

void DimUntil::update(float) {
    // A flag name that did not resolve counts as 0, so the objects stay faded.
    float a = flag_ && *flag_ != 0 ? 1.0f : alpha;
    for (const ObjRef& r : Dim_Go)
        if (SceneObject* o = r.get()) o->set_alpha(a);
}

}  // namespace tatami
