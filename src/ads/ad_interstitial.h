#pragma once
// AdInterstitial: the full-screen advertisement of the title scene. One is requested when the
// title starts and shown 4.5 s after a tap that leaves the title (half a second before the game
// scene loads), on the path that Date2 chooses.
#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/ad_client.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class TitleManager;

class AdInterstitial : public Behaviour {
public:
    static void describe(TypeBuilder<AdInterstitial>& t);

    ObjRef conect;                    // "TitleManager", looked up when the object starts
    std::string Interstitial_UnitId;  // ad unit; the setting unless the scene gives one
    AdHandle _interstitial = 0;       // the client's advertisement, ours (0: none)

    void start() override;

    void RequestInterstitial();
    void Push_Interstitial();
    void Push_Interstitial_2();
    void INTER();

    // True once the player closed the advertisement of the latest request.
    bool is_close_interstitial() const { return closed_ && closed_->load(std::memory_order_acquire); }

    // The closed notification may come on any thread, and even after this object has ended (the
    // advertisement can outlive the title scene on screen). So the client holds only the flag of
    // its own request, shared with us, never the behaviour; storing into it is all that happens.
    using ClosedFlag = std::atomic<bool>;
    static void HandleAdClosed(ClosedFlag& flag) { flag.store(true, std::memory_order_release); }

    static constexpr double kShowDelay = 4.5;  // seconds from the tap; the title leaves at 5

private:
    std::shared_ptr<ClosedFlag> closed_;  // a fresh one per request
    BehaviourRef<TitleManager> title_;
};

}  // namespace tatami
