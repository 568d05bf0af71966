#pragma once
// The accessible list from the keyboard (the desktop window): Tab and Shift+Tab move through its
// buttons in their order, Enter activates the current one (a tap at its control's centre through
// the hit test, as ScreenReader::activate), and caption() names it for the window's band. When
// the list changes, the current button stays the one of the same name, else none is current.
#include <string>

#include "access/screen_reader.h"

namespace tatami::access {

class KeyboardList {
  public:
    explicit KeyboardList(const Words& w) : reader_(w) {}
    // Once a frame, with the frame's Tab presses (+1, Shift+Tab -1) and Enter. Returns whether the
    // caption changed.
    bool frame(Engine& e, int focus_move, bool activate);
    // The current button's name, or empty.
    const std::string& caption() const { return caption_; }
    int current() const { return current_; }
    const ScreenReader& reader() const { return reader_; }

  private:
    ScreenReader reader_;
    int current_ = -1;
    std::string caption_;
};

}  // namespace tatami::access
