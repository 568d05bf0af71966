#pragma once
// SettingsPanel: the player's settings (music, sound effects, language, hints, calm motion, text
// size), each row a tap that changes it. They live in the player's settings store (Services::prefs),
// apart from the progress record, and are applied at once: the sound through the audio gate, the
// language by every text picture on its next frame, the hints by the hint control, the text size by
// every text picture and TextSizeLayout on their next frame.
//
// Music is one choice: where the scene has its own music switch (`Music_Flag`, "MoveManager.BGM_In":
// 0 plays, 1 is silent), the panel gives that switch the stored choice when the scene loads, sets
// it with the row, and follows it when the switch's own control is tapped (that control also runs
// Push_Music_Follow, after the switch's operation). So the room's note, the row and what plays
// always agree, across loads and restarts.
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "platform/services.h"
#include "player/language.h"
#include "player/text_label.h"

namespace tatami {

class SettingsPanel : public Behaviour {
  public:
    static void describe(TypeBuilder<SettingsPanel>& t);
    ObjRef Settings_Panel;                                         // shown while open
    ObjRef Music_Value, Sound_Value, Language_Value, Hints_Value;  // "On", "Off", the language
    ObjRef Motion_Value;                                           // "On", "Off": reduce motion
    ObjRef Text_Size_Value;                                        // "100%", "130%", "160%"
    std::string Music_Flag;  // "Manager.field" of the scene's music switch (0 on); empty: none

    void awake() override;
    void start() override;
    void update(float dt) override;

    void Push_Settings();
    void Push_Settings_Close();
    void Push_Music();
    void Push_Music_Follow();  // the scene's music switch was tapped: the choice follows it
    void Push_Sound();
    void Push_Language();
    void Push_Hints();
    void Push_Motion();
    void Push_Text_Size();  // 100 %, 130 %, 160 %, and round again

    // Puts the stored sound and motion settings on the game's sound gate and tap look (also at
    // start, before any scene).
    static void apply(const Services& g);

  private:
    void toggle(KeyId k);
    void give_music_switch();
    std::int32_t* music_switch_ = nullptr;
    void show();
    KeyId music_ = 0, sound_ = 0, hints_ = 0, motion_ = 0, text_size_ = 0;
    player::TextChoice choice_;
    player::TextPictures on_, off_, name_, sizes_[player::kTextSizes];
};

}  // namespace tatami
