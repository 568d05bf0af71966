#include "title/title_manager.h"

#include "platform/scene/engine.h"
#include "progress/record.h"

namespace tatami {

namespace {
void show(const ObjRef& o, bool s) {
    if (SceneObject* p = o.get()) p->set_shown(s);
}
}  // namespace

void TitleManager::describe(TypeBuilder<TitleManager>& t) {
    t.field("GAME", &TitleManager::GAME)
        .field("push2", &TitleManager::push2)
        .field("song1", &TitleManager::song1)
        .field("Date2", &TitleManager::Date2)
        .field("Fadewall", &TitleManager::Fadewall)
        .field("NewGameCheck", &TitleManager::NewGameCheck)
        .field("Load_Gamen", &TitleManager::Load_Gamen)
        .field("Fadeinwall", &TitleManager::Fadeinwall)
        .op("PushNewGame", &TitleManager::PushNewGame)
        .op("NewGameCheck_Yes", &TitleManager::NewGameCheck_Yes)
        .op("NewGameCheck_No", &TitleManager::NewGameCheck_No)
        .op("PushLoadGame", &TitleManager::PushLoadGame)
        .op("AAPush_Puraibasi", &TitleManager::AAPush_Puraibasi)
        .op("Song1", &TitleManager::Song1)
        .op("GAMESCENE", &TitleManager::GAMESCENE)
        .op("LoadDelete", &TitleManager::LoadDelete)
        .op("FadeinDelete", &TitleManager::FadeinDelete);
}

// As soon as the scene is built: a New game tapped before the first frame already knows whether
// a game is stored (and asks first), and has its key and sound source.
void TitleManager::awake() {
    // Only a stored 1 raises Date2; anything else leaves the scene's value.
    record_.bind(progress::title_record(), *this, services().store);
    record_.load(services().store);
    audioSource = own_audio_source();
}

void TitleManager::start() {
    invoke(&TitleManager::LoadDelete, kLoadingSeconds);
}

void TitleManager::LoadDelete() {
    show(Load_Gamen, false);
    show(Fadeinwall, true);
    invoke(&TitleManager::FadeinDelete, kFadeInSeconds);
}

void TitleManager::FadeinDelete() {
    show(Fadeinwall, false);
}

// The store is wiped before KEY_DATE2 is written, in the same operation (so the same frame's flush
// persists both as one step).
void TitleManager::start_new_game() {
    services().store.delete_all();
    audioSource.play(GAME);
    invoke(&TitleManager::GAMESCENE, kLeavingSeconds);
    show(Fadewall, true);
    Date2 = 1;
    record_.save(services().store);
}

void TitleManager::PushNewGame() {
    if (Date2 != 0) {
        show(NewGameCheck, true);
        audioSource.play(push2);
        return;
    }
    start_new_game();
}

void TitleManager::NewGameCheck_Yes() {
    start_new_game();
    show(NewGameCheck, false);
}

void TitleManager::NewGameCheck_No() {
    show(NewGameCheck, false);
    audioSource.play(push2);
}

void TitleManager::PushLoadGame() {
    if (Date2 != 1) return;
    audioSource.play(GAME);
    invoke(&TitleManager::GAMESCENE, kLeavingSeconds);
    show(Fadewall, true);
    show(NewGameCheck, false);
}

// The browser opens only https addresses; the privacy address is a setting checked at start-up.
void TitleManager::AAPush_Puraibasi() {
    services().browser.open(services().settings.privacy_url);
}

void TitleManager::Song1() {
    audioSource.play(song1);
}

void TitleManager::GAMESCENE() {
    engine().request_scene("GameScene");
}

}  // namespace tatami
