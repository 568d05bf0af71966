/*
 * Draws the settings rows and writes the player's choices to the prefs store. awake() looks up the
 * keys and pictures and sets the scene's music switch, start() applies the stored values and
 * closes the panel, and the row operations store a new value and repaint through show(). The
 * on/off rows keep no copy of their state here: toggle() and show() read the store each time.
 * Where a music switch exists, changes pass both ways between it and the stored music value.
 */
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
        .field("Text_Size_Value", &SettingsPanel::Text_Size_Value)
        .field("Music_Flag", &SettingsPanel::Music_Flag)
        .op("Push_Settings", &SettingsPanel::Push_Settings)
        .op("Push_Settings_Close", &SettingsPanel::Push_Settings_Close)
        .op("Push_Music", &SettingsPanel::Push_Music)
        .op("Push_Music_Follow", &SettingsPanel::Push_Music_Follow)
        .op("Push_Sound", &SettingsPanel::Push_Sound)
        .op("Push_Language", &SettingsPanel::Push_Language)
        .op("Push_Hints", &SettingsPanel::Push_Hints)
        .op("Push_Motion", &SettingsPanel::Push_Motion)
        .op("Push_Text_Size", &SettingsPanel::Push_Text_Size);
}

void SettingsPanel::apply(const Services& g) {
    Store& s = g.prefs;
    // Music and sound count as on until something is stored; after that only a stored 1 means on.
    g.audio.music_on = s.get(player::kMusicKey, 1) == 1;
    g.audio.sound_on = s.get(player::kSoundKey, 1) == 1;
    // Reduce motion shortens the ripple of a tap; the rules' own timing stays as it is. Until the
    // player chooses, the system's wish (the browser's prefers-reduced-motion) decides.
    g.tap_look.calm_motion = player::calm_motion(s, s.key(player::kMotionKey));
}

// Once every object of the scene has its values: the switch starts at the player's choice, before
// any frame or operation reads it.
// Its pictures are picked here, while the scene loads, so the window prepares them with the scene's.
void SettingsPanel::awake() {
    Store& s = services().prefs;
    music_ = s.key(player::kMusicKey);
    sound_ = s.key(player::kSoundKey);
    hints_ = s.key(player::kHintsKey);
    motion_ = s.key(player::kMotionKey);
    text_size_ = s.key(player::kTextSizeKey);
    choice_.bind(engine());
    on_.load(engine(), "settings.on");
    off_.load(engine(), "settings.off");
    name_.load(engine(), "settings.language_name");
    for (int z = 0; z < player::kTextSizes; ++z)
        sizes_[z].load(engine(), "settings.size." + std::to_string(player::kTextPercent[z]));
    if (!Music_Flag.empty()) music_switch_ = HintManager::resolve_flag(engine(), Music_Flag);
    give_music_switch();
}

void SettingsPanel::give_music_switch() {
    // The senses are opposite: a stored 1 puts 0 in the switch, and anything else puts 1.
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

// A key never stored reads as 1, so its first tap stores 0; this suits only settings that start
// out on.
void SettingsPanel::toggle(KeyId k) {
    Store& s = services().prefs;
    s.set(k, s.get(k, 1) == 1 ? 0 : 1);
    apply(services());
    show();
}
void SettingsPanel::Push_Music() {
    toggle(music_);
    // Must follow toggle(), since it passes on the value just stored.
    give_music_switch();
}
void SettingsPanel::Push_Music_Follow() {
    if (!music_switch_) return;
    // Takes the switch as the tap left it and only stores the matching choice; flipping the switch
    // here too would undo the tap.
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
// toggle() would not do here, because it takes an unset key for 1, while calm_motion() decides the
// unset case.
void SettingsPanel::Push_Motion() {
    Store& s = services().prefs;
    s.set(motion_, player::calm_motion(s, motion_) ? 0 : 1);  // the system's wish until chosen
    apply(services());
    show();
}
void SettingsPanel::Push_Language() {
    Store& s = services().prefs;
    s.set(s.key(player::kLanguageKey),
          choice_.language() == player::kEnglish ? player::kJapanese : player::kEnglish);
    // No apply() is needed: it sets only the sound gate and the tap look.
    show();
}
void SettingsPanel::Push_Text_Size() {
    // Steps to the next size and wraps round: with three sizes, index 2 becomes 0.
    services().prefs.set(text_size_, (choice_.size() + 1) % player::kTextSizes);
    show();
}

void SettingsPanel::show() {
    Store& s = services().prefs;
    // A row without an object or a picture is skipped and keeps what it shows.
    auto put = [](const ObjRef& r, const Picture* p) {
        if (SceneObject* o = r.get(); o && p) o->set_picture(p);
    };
    const Picture* on = on_.get(choice_);
    const Picture* off = off_.get(choice_);
    put(Music_Value, s.get(music_, 1) == 1 ? on : off);
    put(Sound_Value, s.get(sound_, 1) == 1 ? on : off);
    put(Hints_Value, s.get(hints_, 1) == 1 ? on : off);
    put(Motion_Value, player::calm_motion(s, motion_) ? on : off);
    put(Language_Value, name_.get(choice_));
    put(Text_Size_Value, sizes_[choice_.size()].get(choice_));
}

void SettingsPanel::update(float) {
    SceneObject* p = Settings_Panel.get();
    // Repaints each frame while open, so a setting changed by other means still reaches the rows.
    if (p && p->shown) show();
}

}  // namespace tatami
