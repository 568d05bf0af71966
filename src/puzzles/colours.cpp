#include "puzzles/button_pass_manager.h"

namespace tatami {

void ButtonPassManager::describe_colours(TypeBuilder<ButtonPassManager>&) {}

}  // namespace tatami
