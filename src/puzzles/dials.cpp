#include "puzzles/button_pass_manager.h"

namespace tatami {

void ButtonPassManager::describe_dials(TypeBuilder<ButtonPassManager>&) {}

}  // namespace tatami
