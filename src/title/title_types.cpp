#include <memory>

#include "game.h"
#include "title/fade.h"
#include "title/ignore_touch.h"
#include "title/title_manager.h"

namespace tatami {

// TitleManager, the fade overlays and the touch-through control.
void register_title(Registry& r) {
    r.add<TitleManager>("TitleManager");
    r.add<fadein>("fadein");
    r.add<fadeout>("fadeout");
    r.add_control("IgnoreTouch", [] { return std::make_unique<IgnoreTouch>(); });
}

}  // namespace tatami
