/*
 * Shows and hides one panel object; start() closes it, and a Panel_Go that refers to nothing turns
 * both ops into no-ops.
 */
#include "player/clue_panel.h"

namespace tatami {

void CluePanel::describe(TypeBuilder<CluePanel>& t) {
    t.field("Panel_Go", &CluePanel::Panel_Go).op("Open", &CluePanel::Open).op("Close", &CluePanel::Close);
}

void CluePanel::start() {
    Close();
}

void CluePanel::Open() {
    if (SceneObject* p = Panel_Go.get()) p->set_shown(true);
}

void CluePanel::Close() {
    if (SceneObject* p = Panel_Go.get()) p->set_shown(false);
}

}  // namespace tatami
