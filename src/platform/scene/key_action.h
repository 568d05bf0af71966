#pragma once
// The keys a player may press instead of tapping, as the window reports them: what each key means,
// never which control it reaches (the game's key table says that: Registry::bind_key).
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

}  // namespace tatami
