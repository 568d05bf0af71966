#include "navigation/move_manager.h"

namespace tatami {

// Lock opening, the timed chains and the ending.
void MoveManager::describe_sequences(TypeBuilder<MoveManager>&) {}

}  // namespace tatami
