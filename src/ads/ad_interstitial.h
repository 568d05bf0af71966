#pragma once
// AdInterstitial: the full-screen advertisement of the title scene. One is requested when the
// title starts and shown 4.5 s after a tap that leaves the title (half a second before the game
// scene loads), on the path that Date2 chooses.
#include <string>

#include "platform/ads/ad_client.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class TitleManager;

class AdInterstitial : public Behaviour {
  public:
    static void describe(TypeBuilder<AdInterstitial>& t);

    ObjRef conect;                    // "TitleManager", looked up when the scene is built
    std::string Interstitial_UnitId;  // ad unit; the setting unless the scene gives one
    AdHandle _interstitial = 0;       // the client's advertisement, ours (0: none)
    // True once the player has closed an advertisement of this object; false after every request.
    // One flag for the object, whichever of its advertisements was closed. The closed notification
    // may come on any thread, and even after this object has ended (the advertisement can outlive
    // the title scene on screen), so the client holds only the flag, never the behaviour.
    SharedFlag is_close_interstitial;

    void awake() override;
    void start() override;

    void RequestInterstitial();
    void Push_Interstitial();
    void Push_Interstitial_2();
    void INTER();

    static constexpr double kShowDelay = 4.5;  // seconds from the tap; the title leaves at 5

  private:
    BehaviourRef<TitleManager> title_;
};

}  // namespace tatami
