#pragma once
// The mechanisms every puzzle of the board is built from. A control's state is either the picture
// its image shows (dials, switches, colour tiles, Button panels: compared by identity with the
// entries of its picture list, no index stored anywhere) or an overlay shown exactly while the same
// entry of an integer state list is 1 (lamps, faces, cups, candles). Sequences keep their progress
// in the solved signal itself, through constant transition tables.
//
// Every list is read with list_at: an entry past the end, a null entry or an ended object never
// matches and is never touched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/scene/registry.h"

namespace tatami::board {

// Delays of the timed resets, in seconds of game time.
inline constexpr double kPressedLookTime = 0.2;  // a pressed overlay or picture goes back to rest
inline constexpr double kWholeResetTime = 0.18;  // all cups emptied, all candles put out

// A short constant row of entries: the target faces of a puzzle, a lamp panel's solution.
struct Row {
    std::array<std::int32_t, 9> v{};
    std::size_t n = 0;
    constexpr Row(std::initializer_list<std::int32_t> l) {
        for (std::int32_t x : l) v[n++] = x;
    }
    constexpr std::size_t size() const { return n; }
    constexpr std::int32_t operator[](std::size_t i) const { return v[i]; }
};

// --- picture as state ---

// Whether the control's image shows entry `entry` of `list` (the very same picture).
bool shows(const ObjRef& control, const PictureList& list, std::size_t entry);
// Next picture over a cycle of `cycle` entries: the first of entries 0 .. cycle-1 that the control
// shows decides; entry i becomes i+1, the last becomes entry 0. A picture outside the cycle stays.
void next_picture(const ObjRef& control, const PictureList& list, std::size_t cycle);
// The picture solution check: control i shows entry target[i] of the one list, for every i in
// order, stopping at the first mismatch.
bool shows_targets(const ObjectList& controls, const PictureList& list, const Row& target);
// The same where control i has a list of its own, lists[i] (the colour tiles).
bool shows_targets(const ObjectList& controls, const PictureList* lists, const Row& target);
// Gives the control's image entry `entry` of `list`; a missing entry changes nothing.
void set_picture(const ObjRef& control, const PictureList& list, std::size_t entry);

// --- overlays with a state list ---

void set_shown(const ObjRef& o, bool shown);
// Overlay toggle: a non-zero entry n hides overlay n and becomes 0; otherwise it is shown and 1.
void toggle_overlay(const ObjectList& overlays, IntList& states, std::size_t n);
// Fill once: an entry n of 0 shows overlay n and becomes 1; a filled entry stays.
void fill_once(const ObjectList& overlays, IntList& states, std::size_t n);
// Hides overlays 0 .. count-1 and puts their entries to 0, element by element.
void empty_all(const ObjectList& overlays, IntList& states, std::size_t count);
// Whether entries 0 .. row.size()-1 equal the row exactly.
bool states_are(const IntList& states, const Row& row);

// --- counters: the sequence transition tables ---

// The before value of a table's last row, which covers every value not listed above it.
inline constexpr std::int32_t kOther = INT32_MIN;

// One row of a transition table: buttonNo before the tap, and after it for each tap operation
// (column k-1 is the operation whose name ends in k).
template <std::size_t Taps>
struct Transition {
    std::int32_t before;
    std::int32_t after[Taps];
};

template <std::size_t Taps, std::size_t Rows>
constexpr bool ends_with_other(const Transition<Taps> (&table)[Rows]) {
    return table[Rows - 1].before == kOther;
}

// The value of buttonNo after tap `tap` (0-based column) from `before`.
template <std::size_t Taps, std::size_t Rows>
constexpr std::int32_t next_count(const Transition<Taps> (&table)[Rows], std::int32_t before,
                                  std::size_t tap) {
    if (tap >= Taps) return before;
    for (const Transition<Taps>& row : table)
        if (row.before == before || row.before == kOther) return row.after[tap];
    return table[Rows - 1].after[tap];
}

}  // namespace tatami::board
