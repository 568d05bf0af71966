#pragma once
// A read-only view of the board's puzzles for the data checks (lint): which tap operations make up
// each puzzle, and which lock's flag guards it (its open control judges what the puzzle sets).
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tatami {
class ItemManager;
}

namespace tatami::puzzles {

struct PuzzleControls {
    std::string_view puzzle;            // "Change1"
    std::vector<std::string_view> ops;  // operation names, or stems ending in '_' (a list that owns its
                                        // entries: an initializer_list in a static table dangles)
    int lock;                           // N of tNopen that guards it; 0: no guard
    // Whether its taps act at all on this inventory (the candles want slot 7 selected); nullptr:
    // they always do.
    bool (*acts)(const ItemManager&) = nullptr;
};

// One entry per puzzle of the board, confirm and reset controls with the puzzle they judge.
const std::vector<PuzzleControls>& puzzle_controls();

// The puzzle a board operation belongs to, or nullptr.
const PuzzleControls* puzzle_of(std::string_view op);

}  // namespace tatami::puzzles
