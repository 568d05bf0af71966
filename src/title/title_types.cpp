#include "game.h"

namespace tatami {

// TitleManager, the fade overlays and the touch-through control.
void register_title(Registry&) {}

}  // namespace tatami
