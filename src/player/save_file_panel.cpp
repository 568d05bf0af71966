#include "player/save_file_panel.h"

#include <cstdio>
#include <random>

#include "platform/scene/engine.h"
#include "platform/store/save_file.h"

namespace tatami {

void SaveFilePanel::describe(TypeBuilder<SaveFilePanel>& t) {
    t.field("File_Question", &SaveFilePanel::File_Question)
        .field("File_Result", &SaveFilePanel::File_Result)
        .field("File_Saved", &SaveFilePanel::File_Saved)
        .field("File_Loaded", &SaveFilePanel::File_Loaded)
        .field("File_Foreign", &SaveFilePanel::File_Foreign)
        .field("File_Damaged", &SaveFilePanel::File_Damaged)
        .field("File_Newer", &SaveFilePanel::File_Newer)
        .field("File_Failed", &SaveFilePanel::File_Failed)
        .op("Push_Save_File", &SaveFilePanel::Push_Save_File)
        .op("Push_Load_File", &SaveFilePanel::Push_Load_File)
        .op("Push_Load_Yes", &SaveFilePanel::Push_Load_Yes)
        .op("Push_Load_No", &SaveFilePanel::Push_Load_No)
        .op("Push_File_Ok", &SaveFilePanel::Push_File_Ok);
}

void SaveFilePanel::start() {
    if (SceneObject* q = File_Question.get()) q->set_shown(false);
    if (SceneObject* r = File_Result.get()) r->set_shown(false);
    Store& prefs = services().prefs;
    if (prefs.get(kLoadedKey, 0) == 1) {  // the title that follows a load says so
        prefs.set(kLoadedKey, 0);
        say(File_Loaded);
    }
}

void SaveFilePanel::say(ObjRef& message) {
    for (ObjRef* m : {&File_Saved, &File_Loaded, &File_Foreign, &File_Damaged, &File_Newer, &File_Failed})
        if (SceneObject* o = m->get()) o->set_shown(m == &message);
    if (SceneObject* r = File_Result.get()) r->set_shown(true);
}

void SaveFilePanel::Push_Save_File() {
    std::random_device random;
    std::uint64_t seed = static_cast<std::uint64_t>(random()) << 32 | random();
    say(services().save_files.keep(encode_save_file(services().store, seed)) ? File_Saved : File_Failed);
}

void SaveFilePanel::Push_Load_File() {
    services().save_files.ask();
    if (!waiting_) {
        waiting_ = true;
        Poll_File();
    }
}

// The chosen file may come on a later frame (the browser reads it after its picker closed): looked
// for now and then, a timed call that also keeps the frames going while the game is otherwise still.
void SaveFilePanel::Poll_File() {
    std::string text, error;
    if (!services().save_files.take(text, error)) {
        invoke(&SaveFilePanel::Poll_File, kPollSeconds);
        return;
    }
    waiting_ = false;
    chosen(text, error);
}

void SaveFilePanel::chosen(const std::string& text, const std::string& error) {
    if (!error.empty()) {
        std::fprintf(stderr, "tatami: the save file could not be read: %s\n", error.c_str());
        say(File_Failed);
        return;
    }
    SaveFileRead read = decode_save_file(text);
    if (!read.ok()) {
        std::fprintf(stderr, "tatami: the save file was not loaded: %s; nothing was changed\n",
                     read.error.c_str());
        say(read.fault == SaveFileFault::Newer     ? File_Newer
            : read.fault == SaveFileFault::Damaged ? File_Damaged
                                                   : File_Foreign);
        return;
    }
    pending_ = std::move(read.keys);
    if (holds_a_game(services().store.entries())) {
        if (SceneObject* q = File_Question.get()) q->set_shown(true);
        return;
    }
    replace_ = true;
}

void SaveFilePanel::Push_Load_Yes() {
    if (SceneObject* q = File_Question.get()) q->set_shown(false);
    if (!pending_.empty()) replace_ = true;
}

void SaveFilePanel::Push_Load_No() {
    if (SceneObject* q = File_Question.get()) q->set_shown(false);
    pending_.clear();
}

void SaveFilePanel::Push_File_Ok() {
    if (SceneObject* r = File_Result.get()) r->set_shown(false);
}

void SaveFilePanel::update(float) {
    // After the scene's own updates of this frame (the game scene writes its locks every frame):
    // the file's record is what this frame's flush writes, and the title reads it next.
    if (replace_) {
        replace_ = false;
        replace_store(services().store, pending_);
        pending_.clear();
        services().prefs.set(kLoadedKey, 1);
        engine().request_scene("TitleScene");
    }
}

}  // namespace tatami
