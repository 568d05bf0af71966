#pragma once
// TitleManager: the title screen. It runs the opening (loading screen 5 s, then the fade-in wall
// 2.5 s), starts a new game (asking first once a game exists), continues the stored one, and opens
// the privacy page. Leaving for the game scene takes 5 s behind the fade wall.
#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "platform/store/store.h"
#include "progress/record.h"

namespace tatami {

class TitleManager : public Behaviour {
  public:
    static void describe(TypeBuilder<TitleManager>& t);

    AudioSource audioSource;      // taken when the scene is built
    const Clip* GAME = nullptr;   // on leaving for the game
    const Clip* push2 = nullptr;  // the confirmation's buttons
    const Clip* song1 = nullptr;  // Song1
    std::int32_t Date2 = 0;       // 1 once a game was started; saved as KEY_DATE2
    ObjRef Fadewall;              // shown while leaving for the game scene
    ObjRef NewGameCheck;          // the "start over?" dialog
    ObjRef Load_Gamen;            // the loading screen of the first 5 s
    ObjRef Fadeinwall;            // shown from 5 s to 7.5 s

    void awake() override;  // Date2 from the store, its key and the sound source: ready for an early tap
    void start() override;

    // --- taps ---
    void PushNewGame();
    void NewGameCheck_Yes();
    void NewGameCheck_No();
    void PushLoadGame();
    void AAPush_Puraibasi();
    void Song1();

    // --- timed steps ---
    void GAMESCENE();
    void LoadDelete();
    void FadeinDelete();

    static constexpr double kLoadingSeconds = 5.0;  // Load_Gamen, then LoadDelete
    static constexpr double kFadeInSeconds = 2.5;   // Fadeinwall, then FadeinDelete
    static constexpr double kLeavingSeconds = 5.0;  // from the tap to the game scene

  private:
    void start_new_game();
    void leave_for_game();
    progress::BoundRecord record_;  // Date2 (progress::title_record)
};

}  // namespace tatami
