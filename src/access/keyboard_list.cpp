/*
 * Keeps one current button over the screen reader's list: frame() finds it again by its old
 * caption when the list changed, applies the move, then the tap, and reads the caption last.
 */
#include "access/keyboard_list.h"

namespace tatami::access {

bool KeyboardList::frame(Engine& e, int focus_move, bool activate) {
    const std::string was = caption_;
    if (reader_.refresh(e)) {
        const auto& b = reader_.screen().buttons;
        int same = -1;
        for (std::size_t i = 0; i < b.size() && same < 0; ++i)
            if (!caption_.empty() && b[i].name == caption_) same = static_cast<int>(i);
        current_ = same;
    }
    const int n = static_cast<int>(reader_.screen().buttons.size());
    // With none current, a forward move starts at the first button and a backward one at the last;
    // otherwise it wraps: 0 - 1 among 5 gives 4.
    if (focus_move != 0 && n > 0) {
        if (current_ < 0)
            current_ = focus_move > 0 ? 0 : n - 1;
        else
            current_ = ((current_ + focus_move) % n + n) % n;
    }
    if (activate && current_ >= 0) reader_.activate(e, static_cast<std::size_t>(current_));
    caption_ = current_ >= 0 && current_ < n
                   ? reader_.screen().buttons[static_cast<std::size_t>(current_)].name
                   : std::string();
    return caption_ != was;
}

}  // namespace tatami::access
