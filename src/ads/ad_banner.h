#pragma once
// AdBanner: one banner advertisement at the top of the screen. Its object is kept across scene
// loads from the moment it is created, and the banner is requested then; it is removed once the
// last lock (lock 17) is open, in whichever game scene the player is then: the kept banner looks
// up the MoveManager of every scene it lives into.
#include <string>

#include "platform/ads/ad_client.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class MoveManager;

class AdBanner : public Behaviour {
  public:
    static void describe(TypeBuilder<AdBanner>& t);

    ObjRef conect;              // "MoveManager" of the running scene (none in the title)
    std::string Banner_UnitId;  // ad unit of the banner; the setting unless the scene gives one
    AdHandle bannerView = 0;    // the client's banner, ours until destroyed (0: none)
    AdRequest request;          // what the banner was loaded with; kept, not read again

    void awake() override;
    void scene_loaded() override;

    void RequestBanner();
    void PushdestroyButton();
    void PushStartButton();

  private:
    void find_move_manager();
    BehaviourRef<MoveManager> move_;  // typed view of conect
};

}  // namespace tatami
