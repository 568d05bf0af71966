#include "player/settings_panel.h"

#include "platform/scene/engine.h"
#include "player/hint_manager.h"
#include "player/text_label.h"

namespace tatami {

void SettingsPanel::describe(TypeBuilder<SettingsPanel>& t) {
    t.field("Settings_Panel", &SettingsPanel::Settings_Panel)
        .field("Music_Value", &SettingsPanel::Music_Value)
        .field("Sound_Value", &SettingsPanel::Sound_Value)
        .field("Language_Value", &SettingsPanel::Language_Value)
        .field("Hints_Value", &SettingsPanel::Hints_Value)
        .field("Motion_Value", &SettingsPanel::Motion_Value)
        .field("Music_Flag", &SettingsPanel::Music_Flag)
        .op("Push_Settings", &SettingsPanel::Push_Settings)
        .op("Push_Settings_Close", &SettingsPanel::Push_Settings_Close)
        .op("Push_Music", &SettingsPanel::Push_Music)
        .op("Push_Music_Follow", &SettingsPanel::Push_Music_Follow)
        .op("Push_Sound", &SettingsPanel::Push_Sound)
        .op("Push_Language", &SettingsPanel::Push_Language)
        .op("Push_Hints", &SettingsPanel::Push_Hints)
        .op("Push_Motion", &SettingsPanel::Push_Motion);
}

void SettingsPanel::apply(const Services& g) {
    Store& s = g.prefs;
    g.audio.music_on = s.get(player::kMusicKey, 1) == 1;
    g.audio.sound_on = s.get(player::kSoundKey, 1) == 1;
    // Reduce motion shortens the ripple of a tap; the rules' own timing stays as it is.
    g.tap_look.calm_motion = s.get(player::kMotionKey, 0) == 1;
}

// Once every object of the scene has its values: the switch starts at the player's choice, before
// any frame or operation reads it.
// Its pictures are picked here, while the scene loads, so the window prepares them with the scene's.
void SettingsPanel::awake() {
    Store& s = services().prefs;
    music_ = s.key(player::kMusicKey);
    sound_ = s.key(player::kSoundKey);
    language_ = s.key(player::kLanguageKey);
    hints_ = s.key(player::kHintsKey);
    motion_ = s.key(player::kMotionKey);
    for (int l = 0; l < player::kLanguages; ++l) {
        auto lang = static_cast<player::Language>(l);
        on_[l] = player::text_picture(engine(), "settings.on", lang);
        off_[l] = player::text_picture(engine(), "settings.off", lang);
        name_[l] = player::text_picture(engine(), "settings.language_name", lang);
    }
    if (!Music_Flag.empty()) music_switch_ = HintManager::resolve_flag(engine(), Music_Flag);
    give_music_switch();
}

void SettingsPanel::give_music_switch() {
    if (music_switch_) *music_switch_ = services().prefs.get(music_, 1) == 1 ? 0 : 1;
}

void SettingsPanel::start() {
    apply(services());
    if (SceneObject* p = Settings_Panel.get()) p->set_shown(false);
}

void SettingsPanel::Push_Settings() {
    if (SceneObject* p = Settings_Panel.get()) p->set_shown(true);
    show();
}
void SettingsPanel::Push_Settings_Close() {
    if (SceneObject* p = Settings_Panel.get()) p->set_shown(false);
}

void SettingsPanel::toggle(KeyId k) {
    Store& s = services().prefs;
    s.set(k, s.get(k, 1) == 1 ? 0 : 1);
    apply(services());
    show();
}
void SettingsPanel::Push_Music() {
    toggle(music_);
    give_music_switch();
}
void SettingsPanel::Push_Music_Follow() {
    if (!music_switch_) return;
    services().prefs.set(music_, *music_switch_ == 0 ? 1 : 0);
    apply(services());
    show();
}
void SettingsPanel::Push_Sound() {
    toggle(sound_);
}
void SettingsPanel::Push_Hints() {
    toggle(hints_);
}
void SettingsPanel::Push_Motion() {
    Store& s = services().prefs;
    s.set(motion_, s.get(motion_, 0) == 1 ? 0 : 1);  // off until asked for, unlike the others
    apply(services());
    show();
}
void SettingsPanel::Push_Language() {
    Store& s = services().prefs;
    s.set(language_,
          player::language(s, language_) == player::kEnglish ? player::kJapanese : player::kEnglish);
    show();
}

void SettingsPanel::show() {
    Store& s = services().prefs;
    int l = player::language(s, language_);
    auto put = [](const ObjRef& r, const Picture* p) {
        if (SceneObject* o = r.get(); o && p) o->set_picture(p);
    };
    put(Music_Value, s.get(music_, 1) == 1 ? on_[l] : off_[l]);
    put(Sound_Value, s.get(sound_, 1) == 1 ? on_[l] : off_[l]);
    put(Hints_Value, s.get(hints_, 1) == 1 ? on_[l] : off_[l]);
    put(Motion_Value, s.get(motion_, 0) == 1 ? on_[l] : off_[l]);
    put(Language_Value, name_[l]);
}

void SettingsPanel::update(float) {
    SceneObject* p = Settings_Panel.get();
    if (p && p->shown) show();
}

}  // namespace tatami
