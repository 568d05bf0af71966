#pragma once
// SettingsPanel: the player's settings (music, sound effects, language, hints), each row a tap
// that changes it. They live in the engine's settings store, apart from the progress record, and
// are applied at once: the sound through the engine's audio gate, the language by every text
// picture on its next frame, the hints by the hint control.
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "player/language.h"

namespace tatami {

class SettingsPanel : public Behaviour {
  public:
    static void describe(TypeBuilder<SettingsPanel>& t);
    ObjRef Settings_Panel;                                         // shown while open
    ObjRef Music_Value, Sound_Value, Language_Value, Hints_Value;  // "On", "Off", the language

    void start() override;
    void update(float dt) override;

    void Push_Settings();
    void Push_Settings_Close();
    void Push_Music();
    void Push_Sound();
    void Push_Language();
    void Push_Hints();

    // Puts the stored sound settings on the engine's audio gate (also at start, before any scene).
    static void apply(Engine& e);

  private:
    void toggle(KeyId k);
    void show();
    KeyId music_ = 0, sound_ = 0, language_ = 0, hints_ = 0;
    const Picture* on_[player::kLanguages] = {};
    const Picture* off_[player::kLanguages] = {};
    const Picture* name_[player::kLanguages] = {};
};

}  // namespace tatami
