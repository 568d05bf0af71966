// The player's aids beside the game's rules: text in the player's language, the item close-up's
// captions, the hints, the settings panel and its save files.
#include "game.h"
#include "player/clue_panel.h"
#include "player/dim_until.h"
#include "player/hint_manager.h"
#include "player/item_caption.h"
#include "player/nothing_cue.h"
#include "player/ok_cue.h"
#include "player/press_trail.h"
#include "player/room_look.h"
#include "player/save_file_panel.h"
#include "player/settings_panel.h"
#include "player/slot_marks.h"
#include "player/text_label.h"
#include "player/text_size_layout.h"

namespace tatami {

void register_player(Registry& r) {
    r.add<TextLabel>("TextLabel");
    r.add<TextSizeLayout>("TextSizeLayout");
    r.add<ItemCaption>("ItemCaption");
    r.add<HintManager>("HintManager");
    r.add<SettingsPanel>("SettingsPanel");
    r.add<SaveFilePanel>("SaveFilePanel");
    r.add<DimUntil>("DimUntil");
    r.add<RoomLook>("RoomLook");
    r.add<CluePanel>("CluePanel");
    r.add<NothingCue>("NothingCue");
    r.add<OkCue>("OkCue");
    r.add<PressTrail>("PressTrail");
    r.add<SlotMarks>("SlotMarks");
}

}  // namespace tatami
