#pragma once
// Keys as taps. Each key stands for the control a player would tap (Left and Right turn, Escape and
// Backspace back out, 1 .. 0 select bar slots), found by the operation it is bound to when its scene
// loads. Pressing the key taps that control at its centre, through the same hit test as a finger,
// so a hidden or covered control does nothing.
#include <array>
#include <vector>

#include "platform/scene/engine.h"

namespace tatami {

enum class KeyAction {
    Left,
    Right,
    Back,
    Slot1,
    Slot2,
    Slot3,
    Slot4,
    Slot5,
    Slot6,
    Slot7,
    Slot8,
    Slot9,
    Slot10
};
inline constexpr int kKeyActions = 13;

// The binding each action looks for, by its label "OBJECT.OPERATION".
extern const std::array<const char*, kKeyActions> kKeyBindings;

class KeyControls {
  public:
    // Finds, once per scene load, every control bound to each action's operation.
    void resolve(const Engine& e);
    // Taps the first of the action's controls that is visible and takes a tap at its centre.
    // Returns whether one did.
    bool press(Engine& e, KeyAction a) const;
    const std::vector<ObjRef>& controls(KeyAction a) const { return found_[static_cast<int>(a)]; }

  private:
    std::array<std::vector<ObjRef>, kKeyActions> found_;
};

}  // namespace tatami
