#pragma once
// The answers the puzzle tables hold, read for the words that tell a clue (the accessible list):
// the art draws its clues from the same tables, so a changed answer changes the picture and the
// words together.
#include <cstdint>
#include <vector>

#include "platform/scene/picture.h"

namespace tatami {
class ButtonPassManager;
}

namespace tatami::board {

// The pictures the dials of dial puzzle `n` (1, 2, 3, 5, 6, 7) must show, dial 0 first: entries of
// its list ChangeN_Sp. Empty for another n.
std::vector<const Picture*> dial_answer(const ButtonPassManager& b, int n);
// The colours the crane box's tiles must show (Iroiro1), tile 0 first, each from its own list.
std::vector<const Picture*> tile_answer(const ButtonPassManager& b);
// The lacquer box's switches (Change4), switch 0 first: 1 up, 0 down.
std::vector<std::int32_t> switch_answer();
// The money chest's lamps (Tentou1), lamp 0 first: 1 lit, 0 dark.
std::vector<std::int32_t> lamp_answer();
// The cup tray (Sakazuki), cup 0 first: 1 full, 0 empty.
std::vector<std::int32_t> cup_answer();

// The press sequences, as the taps (1-based: the number the tap operation's name ends in) that
// count buttonNo from 0 up to the end of the table: the painting (Button1), the moon box
// (Button2), the coin box (Tika1), the last lock (Tika2), the fan box (Tika3).
enum class Sequence { Button1, Button2, Tika1, Tika2, Tika3 };
std::vector<int> sequence_answer(Sequence s);
// The candles' order of lighting (candle 1 ... 4), the same walk of their table.
std::vector<int> candle_answer();

// The walk of a transition table from 0: each time the first tap that counts on by one.
template <std::size_t Taps, std::size_t Rows, class Table>
std::vector<int> counting_taps(const Table (&table)[Rows]) {
    std::vector<int> taps;
    for (std::int32_t state = 0;; ++state) {
        const Table* row = nullptr;
        for (const Table& r : table)
            if (r.before == state) row = &r;
        if (!row) break;
        int tap = 0;
        for (std::size_t k = 0; k < Taps && !tap; ++k)
            if (row->after[k] == state + 1) tap = static_cast<int>(k) + 1;
        if (!tap) break;
        taps.push_back(tap);
    }
    return taps;
}

}  // namespace tatami::board
