#pragma once
// Registers every behaviour and control type of the game with the engine's registry.
#include "platform/scene/registry.h"

namespace tatami {
void register_game(Registry& r);
}

namespace tatami {
void register_title(Registry& r);   // title/
void register_ads(Registry& r);     // ads/
void register_player(Registry& r);  // player/
}  // namespace tatami
