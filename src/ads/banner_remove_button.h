#pragma once
// The banner's remove control hides itself once the banner is gone, so no dead button is left
// under the banner's empty place. The control belongs to the game scene, the banner survives
// scene loads: a control of a later game scene finds the kept banner and hides at once if it has
// already been removed.
#include "ads/ad_banner.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class BannerRemoveButton : public Behaviour {
  public:
    static void describe(TypeBuilder<BannerRemoveButton>&) {}
    void awake() override { banner_ = BehaviourRef<AdBanner>(find_object("AdBanner")); }
    void update(float) override {
        const AdBanner* b = banner_.get();
        if (!b || b->bannerView == 0) object()->set_shown(false);
    }

  private:
    BehaviourRef<AdBanner> banner_;
};

}  // namespace tatami
