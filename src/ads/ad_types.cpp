#include "ads/ad_banner.h"
#include "ads/ad_interstitial.h"
#include "ads/review_manager.h"
#include "game.h"

namespace tatami {

// AdBanner, AdInterstitial and ReviewManager.
void register_ads(Registry& r) {
    r.add<AdBanner>("AdBanner");
    r.add<AdInterstitial>("AdInterstitial");
    r.add<ReviewManager>("ReviewManager");
}

}  // namespace tatami
