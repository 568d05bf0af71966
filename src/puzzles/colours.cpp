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

// Steps tile n of the row to its next colour (no guard: the tap checks it first).
void ButtonPassManager::turn_tile(const board::TileRow& r, std::size_t n) {
    if (n < r.target.size())
        board::next_picture(list_at(this->*r.tiles, n), (this->*r.colours)[n], board::kColours);
}

// Only the crane box's row: rows 2 and 3 are extra panels of lock 1, whose own answer is its dials.
bool ButtonPassManager::tiles_show_answer(int lock) const {
    if (lock != board::kIroiro1.guard) return false;
    return board::shows_targets(Iroiro1_Go, Iroiro1_Sp, board::kIroiro1.target);
}

void ButtonPassManager::Iroiro1_Change(std::size_t n) {
    if (lock_open(board::kIroiro1.guard) != 0) return;
    turn_tile(board::kIroiro1, n);
    Iroiro1_CHECK();
    audioSource.play(push2);
}

void ButtonPassManager::Iroiro2_Change(std::size_t n) {
    if (lock_open(board::kIroiro2.guard) != 0) return;
    turn_tile(board::kIroiro2, n);
    Iroiro2_CHECK();
    audioSource.play(push2);
}

void ButtonPassManager::Iroiro3_Change(std::size_t n) {
    if (lock_open(board::kIroiro3.guard) != 0) return;
    turn_tile(board::kIroiro3, n);
    Iroiro3_CHECK();
    audioSource.play(push2);
}

void ButtonPassManager::Iroiro1_CHECK() {
    if (board::shows_targets(Iroiro1_Go, Iroiro1_Sp, board::kIroiro1.target)) buttonNo = 1;
}
void ButtonPassManager::Iroiro2_CHECK() {
    if (board::shows_targets(Iroiro2_Go, Iroiro2_Sp, board::kIroiro2.target)) buttonNo = 1;
}
void ButtonPassManager::Iroiro3_CHECK() {
    if (board::shows_targets(Iroiro3_Go, Iroiro3_Sp, board::kIroiro3.target)) buttonNo = 1;
}

void ButtonPassManager::describe_colours(TypeBuilder<ButtonPassManager>& t) {
    using B = ButtonPassManager;
    numbered<&B::Iroiro1_Change, 3>(t, "APush_Iroiro1_");
    numbered<&B::Iroiro2_Change, 4>(t, "Push_Iroiro2_");
    numbered<&B::Iroiro3_Change, 4>(t, "Push_Iroiro3_");
    t.private_op("Iroiro1_CHECK", &B::Iroiro1_CHECK)
        .private_op("Iroiro2_CHECK", &B::Iroiro2_CHECK)
        .private_op("Iroiro3_CHECK", &B::Iroiro3_CHECK);
}

std::vector<const Picture*> board::tile_answer(const ButtonPassManager& b) {
    std::vector<const Picture*> out;
    for (std::size_t k = 0; k < kIroiro1.target.size(); ++k)
        out.push_back(list_at((b.*kIroiro1.colours)[k], static_cast<std::size_t>(kIroiro1.target[k])));
    return out;
}

}  // namespace tatami
