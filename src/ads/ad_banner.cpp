#include "ads/ad_banner.h"

#include "navigation/move_manager.h"
#include "platform/scene/engine.h"

namespace tatami {

void AdBanner::describe(TypeBuilder<AdBanner>& t) {
    t.field("conect", &AdBanner::conect, {.scene = false})
        .field("Banner_UnitId", &AdBanner::Banner_UnitId)
        .field("bannerView", &AdBanner::bannerView, {.scene = false})
        // Only the object's creation requests a banner: a tap must never make a second one.
        .private_op("RequestBanner", &AdBanner::RequestBanner)
        .op("PushdestroyButton", &AdBanner::PushdestroyButton)
        .op("PushStartButton", &AdBanner::PushStartButton);
}

// Before any object of the scene starts: keep the object across scene loads, then ask for the banner.
void AdBanner::awake() {
    object()->survives = true;
    if (Banner_UnitId.empty()) Banner_UnitId = engine().settings().banner_unit_id;
    RequestBanner();
}

void AdBanner::RequestBanner() {
    AdClient& ads = engine().ads();
    bannerView = ads.create_banner(Banner_UnitId);
    request = AdRequest{{""}};  // one test-device entry, empty
    ads.load_banner(bannerView, request);
}

// Once, in the banner's first scene. A MoveManager of a later scene is not looked up again; this
// one reads as none once its scene has ended.
void AdBanner::start() {
    conect = ObjRef(find_object("MoveManager"));
    move_ = BehaviourRef<MoveManager>(conect.get());
}

void AdBanner::PushdestroyButton() {
    MoveManager* m = move_.get();
    if (!m || m->topen[17] != 1 || bannerView == 0) return;
    engine().ads().destroy_banner(bannerView);
    bannerView = 0;  // gone for good: nothing requests another
}

void AdBanner::PushStartButton() { engine().ads().show_banner(bannerView); }

}  // namespace tatami
