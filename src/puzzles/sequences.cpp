#include "puzzles/button_pass_manager.h"

namespace tatami {

void ButtonPassManager::describe_sequences(TypeBuilder<ButtonPassManager>&) {}

}  // namespace tatami
