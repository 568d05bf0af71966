#include "game.h"

namespace tatami {

// AdBanner, AdInterstitial and ReviewManager.
void register_ads(Registry&) {}

}  // namespace tatami
