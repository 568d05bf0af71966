#include "puzzles/button_pass_manager.h"

namespace tatami {

void ButtonPassManager::describe_toggles(TypeBuilder<ButtonPassManager>&) {}

}  // namespace tatami
