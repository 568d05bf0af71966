#include "ads/ad_banner.h"
#include "ads/ad_interstitial.h"
#include "ads/banner_remove_button.h"
#include "ads/review_manager.h"
#include "game.h"

namespace tatami {

// AdBanner, AdInterstitial, ReviewManager and the banner's remove control.
void register_ads(Registry& r) {
    r.add<AdBanner>("AdBanner");
    r.add<AdInterstitial>("AdInterstitial");
    r.add<ReviewManager>("ReviewManager");
    r.add<BannerRemoveButton>("BannerRemoveButton");
}

}  // namespace tatami
