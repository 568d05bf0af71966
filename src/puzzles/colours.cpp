// The colour puzzles Iroiro1 to Iroiro3: rows of tiles, each stepping through six colours of a
// list of its own, judged by the puzzle's check after every tap. The check writes 1 when every
// tile shows its target colour and never writes 0.
#include "puzzles/answers.h"
#include "puzzles/button_pass_manager.h"
#include "puzzles/mechanisms.h"

namespace tatami {

namespace board {

using B = ButtonPassManager;

struct TileRow {
    ObjectList B::*tiles;
    PictureList (B::*colours)[4];  // tile k's own list of six colours
    int guard;                     // lock number whose open flag stops the row
    Row target;                    // target entry of each tile in its own list, tile 0 first
};

constexpr std::size_t kColours = 6;

// clang-format off
// Iroiro1 has three tiles; its fourth and Iroiro1_4_Sp take no part.
//                        tiles            colours          guard target entries
constexpr TileRow kIroiro1{&B::Iroiro1_Go, &B::Iroiro1_Sp, 5,    {5, 3, 1}};
constexpr TileRow kIroiro2{&B::Iroiro2_Go, &B::Iroiro2_Sp, 1,    {3, 5, 5, 5}};
constexpr TileRow kIroiro3{&B::Iroiro3_Go, &B::Iroiro3_Sp, 1,    {3, 5, 5, 5}};
// clang-format on

}  // namespace board

// Only the crane box's row: rows 2 and 3 are extra panels of lock 1, whose own answer is its dials.
bool ButtonPassManager::tiles_show_answer(int lock) const {
    if (lock != board::kIroiro1.guard) return false;
    return board::shows_targets(Iroiro1_Go, Iroiro1_Sp, board::kIroiro1.target);
}

// Steps tile n of the row to its next colour, then checks the row.
template <const board::TileRow& r>
void ButtonPassManager::turn_tile(std::size_t n) {
    if (lock_open(r.guard) != 0) return;
    if (n < r.target.size())
        board::next_picture(list_at(this->*r.tiles, n), (this->*r.colours)[n], board::kColours);
    check_row<r>();
    audioSource.play(push2);
}

template <const board::TileRow& r>
void ButtonPassManager::check_row() {
    if (board::shows_targets(this->*r.tiles, this->*r.colours, r.target)) buttonNo = 1;
}

void ButtonPassManager::describe_colours(TypeBuilder<ButtonPassManager>& t) {
    using B = ButtonPassManager;
    numbered<&B::turn_tile<board::kIroiro1>, 3>(t, "APush_Iroiro1_");
    numbered<&B::turn_tile<board::kIroiro2>, 4>(t, "Push_Iroiro2_");
    numbered<&B::turn_tile<board::kIroiro3>, 4>(t, "Push_Iroiro3_");
    t.private_op("Iroiro1_CHECK", &B::check_row<board::kIroiro1>)
        .private_op("Iroiro2_CHECK", &B::check_row<board::kIroiro2>)
        .private_op("Iroiro3_CHECK", &B::check_row<board::kIroiro3>);
}

std::vector<const Picture*> board::tile_answer(const ButtonPassManager& b) {
    std::vector<const Picture*> out;
    for (std::size_t k = 0; k < kIroiro1.target.size(); ++k)
        out.push_back(list_at((b.*kIroiro1.colours)[k], static_cast<std::size_t>(kIroiro1.target[k])));
    return out;
}

}  // namespace tatami
