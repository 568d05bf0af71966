#include "ads/ad_interstitial.h"

#include "platform/scene/engine.h"
#include "title/title_manager.h"

namespace tatami {

void AdInterstitial::describe(TypeBuilder<AdInterstitial>& t) {
    t.field("conect", &AdInterstitial::conect, {.scene = false})
        .field("Interstitial_UnitId", &AdInterstitial::Interstitial_UnitId)
        .field("_interstitial", &AdInterstitial::_interstitial, {.scene = false})
        .field("is_close_interstitial", &AdInterstitial::is_close_interstitial)
        .op("RequestInterstitial", &AdInterstitial::RequestInterstitial)
        .op("Push_Interstitial", &AdInterstitial::Push_Interstitial)
        .op("Push_Interstitial_2", &AdInterstitial::Push_Interstitial_2)
        .op("INTER", &AdInterstitial::INTER);
}

// As the scene is built, so a tap or a request before the first frame has its unit and its title.
void AdInterstitial::awake() {
    if (Interstitial_UnitId.empty()) Interstitial_UnitId = services().settings.interstitial_unit_id;
    conect = ObjRef(find_object("TitleManager"));
    title_ = BehaviourRef<TitleManager>(conect.get());
}

void AdInterstitial::start() {
    RequestInterstitial();
}

// The closed notification (HandleAdClosed) only raises the object's flag, on whatever thread the
// client calls it; the raiser keeps the flag alive after this object has ended.
void AdInterstitial::RequestInterstitial() {
    AdClient& ads = services().ads;
    if (is_close_interstitial.get()) ads.destroy_interstitial(_interstitial);
    _interstitial = ads.create_interstitial(Interstitial_UnitId, is_close_interstitial.raiser());
    ads.load_interstitial(_interstitial, AdRequest{{""}});  // one test-device entry, empty
    is_close_interstitial.set(false);
}

// Bound before the title's own operation on the same control: on a first-ever New game Date2 is
// still 0 here.
void AdInterstitial::Push_Interstitial() {
    if (TitleManager* t = title_.get(); t && t->Date2 == 0) invoke(&AdInterstitial::INTER, kShowDelay);
}

void AdInterstitial::Push_Interstitial_2() {
    if (TitleManager* t = title_.get(); t && t->Date2 == 1) invoke(&AdInterstitial::INTER, kShowDelay);
}

// Shown loaded or not; what an advertisement that has not loaded does is the client's business.
void AdInterstitial::INTER() {
    services().ads.show_interstitial(_interstitial);
}

}  // namespace tatami
