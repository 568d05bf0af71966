/*
 * Holds one constant table that ties tap operation names to their puzzle and guarding lock, and
 * searches it by name. puzzle_of walks the table from puzzle_controls and returns a pointer into
 * it, which stays valid because the table is a function-local static built on the first call.
 */
#include "puzzles/puzzle_table.h"

#include "puzzles/button_pass_manager.h"

namespace tatami::puzzles {

// The guards are those of the puzzle tables (dials.cpp, toggles.cpp, colours.cpp,
// sequences.cpp); the Button sequences and the two confirm controls have none of their own.
const std::vector<PuzzleControls>& puzzle_controls() {
    // The lock numbers are plain copies, so a guard changed in a puzzle's own table must be
    // changed here too. Rows without a fourth value leave acts null.
    static const std::vector<PuzzleControls> table{
        {"Change1", {"APush_Change1_", "AAPush_OK"}, 1},
        {"Change2", {"APush_Change2_"}, 4},
        {"Change3", {"APush_Change3_"}, 6},
        {"Change4", {"APush_Change4_", "AChange4_Ok"}, 8},
        {"Change5", {"APush_Change5_"}, 10},
        {"Change6", {"AAPush_Change6_"}, 13},
        {"Change7", {"AAPush_Change7_"}, 16},
        {"Button1", {"AButton1_", "AButtonPass1_"}, 0},
        {"Button2", {"AAButtonPass2_"}, 0},
        {"Button3", {"ButtonPass3_"}, 0},
        {"Tika1", {"APush_Tika1_"}, 12},
        {"Tika2", {"AAPush_Tika2_"}, 17},
        {"Tika3", {"AAPush_Tika3_"}, 3},
        {"Tika4", {"Push_Tika4_"}, 1},
        {"Sakazuki", {"APush_Sakazuki_", "Sakazuki_Miss"}, 11, &ButtonPassManager::pours},
        {"Candle", {"APush_Candle_", "Candle_Miss"}, 9, &ButtonPassManager::lights},
        {"Tentou1", {"APush_Tentou1_"}, 7},
        {"Tentou2", {"Push_Tentou2_"}, 1},
        {"Tentou3", {"Push_Tentou3_"}, 1},
        {"Tentou4", {"Push_Tentou4_"}, 1},
        {"Omoteura", {"Push_Omoteura_", "Omoteura_Miss"}, 1},
        {"Iroiro1", {"APush_Iroiro1_"}, 5},
        {"Iroiro2", {"Push_Iroiro2_"}, 1},
        {"Iroiro3", {"Push_Iroiro3_"}, 1},
    };
    return table;
}

// A stem ending in '_' matches as a prefix, so APush_Tika1_2 finds Tika1; other names, such as
// Candle_Miss, must match whole. substr shortens itself for a short op, but back() requires every
// listed name to be non-empty.
const PuzzleControls* puzzle_of(std::string_view op) {
    for (const PuzzleControls& p : puzzle_controls())
        for (std::string_view o : p.ops)
            if (o.back() == '_' ? op.substr(0, o.size()) == o : op == o) return &p;
    return nullptr;
}

}  // namespace tatami::puzzles
