#pragma once
// SaveFilePanel: the settings' "Save to a file" and "Load from a file" (platform/store/save_file.h).
// Save hands the progress record, as the save file's text, to the platform (a file in the home
// folder on the desktop, a download in the browser). Load asks the platform for a file; one that is
// damaged, another program's or a newer version's is refused with its message and changes nothing;
// over a saved game it asks first (File_Question: Yes, No). A loaded file replaces the record at the
// end of that frame's updates (after the game scene's own per-frame writes) and the title follows,
// which says the game was loaded.
#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "platform/store/store.h"

namespace tatami {

class SaveFilePanel : public Behaviour {
  public:
    static void describe(TypeBuilder<SaveFilePanel>& t);
    ObjRef File_Question;  // "Replace the game here with the one in the file?" Yes / No
    ObjRef File_Result;    // one of the messages below; a tap closes it
    ObjRef File_Saved, File_Loaded, File_Foreign, File_Damaged, File_Newer, File_Failed;

    void start() override;
    void update(float dt) override;

    void Push_Save_File();
    void Push_Load_File();
    void Push_Load_Yes();
    void Push_Load_No();
    void Push_File_Ok();

    // The prefs key that carries "the game was loaded" across the title's load.
    static constexpr const char* kLoadedKey = "SAVE_FILE_LOADED";

    static constexpr double kPollSeconds = 0.2;

  private:
    void Poll_File();
    void say(ObjRef& message);
    void chosen(const std::string& text, const std::string& error);
    bool waiting_ = false;  // a file was asked for and has not come
    bool replace_ = false;  // Yes: the pending keys go in at the end of this frame's updates
    Entries pending_;
};

}  // namespace tatami
