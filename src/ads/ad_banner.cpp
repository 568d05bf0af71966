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

// Before any object of the scene starts: keep the object across scene loads, then ask for the
// banner, and find the scene's MoveManager (every object of the scene exists by now).
void AdBanner::awake() {
    object()->survives = true;
    if (Banner_UnitId.empty()) Banner_UnitId = services().settings.banner_unit_id;
    RequestBanner();
    find_move_manager();
}

// The kept banner in a new scene: the MoveManager it knew has ended with the old one, so the remove
// control of a later game scene works on that scene's lock 17 (and in the title there is none).
void AdBanner::scene_loaded() {
    find_move_manager();
}

void AdBanner::find_move_manager() {
    conect = ObjRef(find_object("MoveManager"));
    move_ = BehaviourRef<MoveManager>(conect.get());
}

void AdBanner::RequestBanner() {
    AdClient& ads = services().ads;
    bannerView = ads.create_banner(Banner_UnitId);
    request = AdRequest{{""}};  // one test-device entry, empty
    ads.load_banner(bannerView, request);
}

void AdBanner::PushdestroyButton() {
    MoveManager* m = move_.get();
    if (!m || m->topen[17] != 1 || bannerView == 0) return;
    services().ads.destroy_banner(bannerView);
    bannerView = 0;  // gone for good: nothing requests another
}

void AdBanner::PushStartButton() {
    services().ads.show_banner(bannerView);
}

}  // namespace tatami
