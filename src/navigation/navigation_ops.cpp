#include "navigation/move_manager.h"

namespace tatami {

// Turning, backing out and the hotspots.
void MoveManager::describe_navigation(TypeBuilder<MoveManager>&) {}

}  // namespace tatami
