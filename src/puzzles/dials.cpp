// The dial locks Change1 to Change7: every tap steps one dial to the next face of its puzzle's
// picture list; the puzzle writes 1 into buttonNo once every dial shows its target face. Change4 is
// a bank of two-face switches judged only by its confirm control AChange4_Ok; AAPush_OK judges four
// controls of the Change1 list against a target of its own.
#include "puzzles/answers.h"
#include "puzzles/button_pass_manager.h"
#include "puzzles/mechanisms.h"

namespace tatami {

namespace board {

using B = ButtonPassManager;

struct DialPuzzle {
    ObjectList B::*dials;
    PictureList B::*faces;
    std::size_t cycle;  // the dial steps through entries 0 .. cycle-1 of its faces
    int guard;          // lock number whose open flag stops the dials
    Row target;         // target entry of each dial, dial 0 first
};

// clang-format off
//                            dials           faces           cycle guard target entries, dial 0 first
constexpr DialPuzzle kChange1{&B::Change1_Go, &B::Change1_Sp, 4,    1,    {2, 3, 1}};
constexpr DialPuzzle kChange2{&B::Change2_Go, &B::Change2_Sp, 4,    4,    {3, 0, 2}};
constexpr DialPuzzle kChange3{&B::Change3_Go, &B::Change3_Sp, 3,    6,    {1, 2, 1, 1, 2}};
constexpr DialPuzzle kChange5{&B::Change5_Go, &B::Change5_Sp, 4,    10,   {2, 3, 0, 1}};
constexpr DialPuzzle kChange6{&B::Change6_Go, &B::Change6_Sp, 4,    13,   {0, 1, 3, 2}};
constexpr DialPuzzle kChange7{&B::Change7_Go, &B::Change7_Sp, 6,    16,   {2, 5, 3}};
// clang-format on

// Change4: nine switches of two faces, judged on the confirm control only.
constexpr int kChange4Guard = 8;
constexpr Row kChange4Target{1, 0, 1, 0, 1, 0, 1, 0, 0};
// AAPush_OK: controls 0-3 of Change1_Go against entries of Change1_Sp. The dials show only entries
// 0-3 and nothing turns control 3, so the scene's pictures decide whether this can ever match.
constexpr Row kConfirmTarget{3, 2, 5, 7};

}  // namespace board

template <const board::DialPuzzle& d>
void ButtonPassManager::turn_dial(std::size_t n) {
    if (lock_open(d.guard) != 0) return;
    board::next_picture(list_at(this->*d.dials, n), this->*d.faces, d.cycle);
    if (board::shows_targets(this->*d.dials, this->*d.faces, d.target)) buttonNo = 1;
    audioSource.play(push2);
}

bool ButtonPassManager::dials_show_answer(int lock) const {
    for (const board::DialPuzzle* d : {&board::kChange1, &board::kChange2, &board::kChange3, &board::kChange5,
                                       &board::kChange6, &board::kChange7})
        if (d->guard == lock) return board::shows_targets(this->*d->dials, this->*d->faces, d->target);
    return false;
}

void ButtonPassManager::Change4_Change(std::size_t n) {
    if (lock_open(board::kChange4Guard) != 0) return;
    board::next_picture(list_at(Change4_Go, n), Change4_Sp, 2);  // entry 0 <-> entry 1
    audioSource.play(push2);
}

// No guard: the confirm keeps its pressed look and click after lock 8 has opened.
void ButtonPassManager::AChange4_Ok() {
    if (board::shows_targets(Change4_Go, Change4_Sp, board::kChange4Target)) buttonNo = 1;
    press(Change4_Ok, &ButtonPassManager::CHANGE4_MODORU, push1);
}

void ButtonPassManager::AAPush_OK() {
    if (board::shows_targets(Change1_Go, Change1_Sp, board::kConfirmTarget)) buttonNo = 1;
    press(Ok_Go, &ButtonPassManager::CHANGE1_MODORU, push1);
}

void ButtonPassManager::CHANGE4_MODORU() {
    board::set_shown(Change4_Ok, false);
}
void ButtonPassManager::CHANGE1_MODORU() {
    board::set_shown(Ok_Go, false);
}

void ButtonPassManager::describe_dials(TypeBuilder<ButtonPassManager>& t) {
    using B = ButtonPassManager;
    numbered<&B::turn_dial<board::kChange1>, 3>(t, "APush_Change1_");
    numbered<&B::turn_dial<board::kChange2>, 3>(t, "APush_Change2_");
    numbered<&B::turn_dial<board::kChange3>, 5>(t, "APush_Change3_");
    numbered<&B::Change4_Change, 9>(t, "APush_Change4_");
    numbered<&B::turn_dial<board::kChange5>, 4>(t, "APush_Change5_");
    numbered<&B::turn_dial<board::kChange6>, 4>(t, "AAPush_Change6_");
    numbered<&B::turn_dial<board::kChange7>, 3>(t, "AAPush_Change7_");
    t.op("AChange4_Ok", &B::AChange4_Ok)
        .op("AAPush_OK", &B::AAPush_OK)
        .private_op("CHANGE4_MODORU", &B::CHANGE4_MODORU)
        .private_op("CHANGE1_MODORU", &B::CHANGE1_MODORU);
}

std::vector<const Picture*> board::dial_answer(const ButtonPassManager& b, int n) {
    static constexpr const DialPuzzle* kByNumber[] = {nullptr, &kChange1, &kChange2, &kChange3,
                                                      nullptr, &kChange5, &kChange6, &kChange7};
    std::vector<const Picture*> out;
    if (n < 0 || n >= static_cast<int>(std::size(kByNumber)) || !kByNumber[n]) return out;
    const DialPuzzle& d = *kByNumber[n];
    for (std::size_t i = 0; i < d.target.size(); ++i)
        out.push_back(list_at(b.*d.faces, static_cast<std::size_t>(d.target[i])));
    return out;
}

std::vector<std::int32_t> board::switch_answer() {
    return {kChange4Target.v.begin(), kChange4Target.v.begin() + static_cast<long>(kChange4Target.size())};
}

}  // namespace tatami
