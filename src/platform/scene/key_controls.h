#pragma once
// Keys as taps. Each key action stands for the control a player would tap, found by the operation
// the game's key table binds it to (Registry::bind_key) when its scene loads. Pressing the key taps
// that control at its centre, through the same hit test as a finger, so a hidden or covered control
// does nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/key_action.h"

namespace tatami {

class KeyControls {
  public:
    // Finds every control bound to each action's operation (the engine's key table) when the
    // engine has loaded a scene since the last call; one comparison otherwise.
    void follow(const Engine& e);
    // Finds them now.
    void resolve(const Engine& e);
    // Taps the first of the action's controls that is visible and takes a tap at its centre.
    // Returns whether one did.
    bool press(Engine& e, KeyAction a) const;
    const std::vector<ObjRef>& controls(KeyAction a) const { return found_[static_cast<int>(a)]; }

  private:
    std::array<std::vector<ObjRef>, kKeyActions> found_;
    std::uint64_t loads_ = ~0ull;
};

}  // namespace tatami
