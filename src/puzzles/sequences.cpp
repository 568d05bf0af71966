// The press-sequence puzzles: the three Button panels and the four Tika groups. Their progress is
// buttonNo itself; every tap replaces it through the group's transition table, so a right tap
// counts on, a wrong one drops to 0 or starts again at 1. The final value is what the lock's open
// control expects: 6 (Button1-3, Tika1, Tika2) or 5 (Tika3). Tika4 only ever gives 0.
#include "puzzles/answers.h"
#include "puzzles/button_pass_manager.h"
#include "puzzles/mechanisms.h"

namespace tatami {

namespace {

using board::kOther;
using board::Transition;

// Rows: buttonNo before the tap. Columns: the tap operation by its last number.

// clang-format off
// Button1: A is AButton1_1, B is AButtonPass1_2; solution B A A A B B.
constexpr Transition<2> kButton1[] = {
    // before A  B
    {0,      {0, 1}},
    {1,      {2, 1}},
    {2,      {3, 1}},
    {3,      {4, 1}},
    {4,      {0, 5}},
    {5,      {0, 6}},
    {kOther, {0, 1}},
};

// Button2: AAButtonPass2_1 ... _3; solution 1 1 2 3 1 3.
constexpr Transition<3> kButton2[] = {
    // before 1  2  3
    {0,      {1, 0, 0}},
    {1,      {2, 0, 0}},
    {2,      {1, 3, 0}},
    {3,      {1, 0, 4}},
    {4,      {5, 0, 0}},
    {5,      {1, 0, 6}},
    {kOther, {1, 0, 0}},
};

// Button3: ButtonPass3_1 ... _4; solution 1 2 3 4, then any of 1, 3 or 4, then 2.
constexpr Transition<4> kButton3[] = {
    // before 1  2  3  4
    {0,      {1, 0, 0, 0}},
    {1,      {0, 2, 0, 0}},
    {2,      {0, 0, 3, 0}},
    {3,      {0, 0, 0, 4}},
    {4,      {5, 0, 5, 5}},
    {5,      {0, 6, 0, 0}},
    {kOther, {0, 0, 0, 0}},
};

// Tika1: APush_Tika1_1, APush_Tika1_2; solution 1 2 2 1 1 1.
constexpr Transition<2> kTika1[] = {
    // before 1  2
    {0,      {1, 0}},
    {1,      {1, 2}},
    {2,      {1, 3}},
    {3,      {4, 0}},
    {4,      {5, 0}},
    {5,      {6, 0}},
    {kOther, {1, 0}},
};

// Tika2: AAPush_Tika2_1 ... _4; solution 1 2 1 2 4 3.
constexpr Transition<4> kTika2[] = {
    // before 1  2  3  4
    {0,      {1, 0, 0, 0}},
    {1,      {1, 2, 0, 0}},
    {2,      {3, 0, 0, 0}},
    {3,      {1, 4, 0, 0}},
    {4,      {1, 0, 0, 5}},
    {5,      {1, 0, 6, 0}},
    {kOther, {1, 0, 0, 0}},
};

// Tika3: AAPush_Tika3_1 ... _5; solution 5 3 2 4 1.
constexpr Transition<5> kTika3[] = {
    // before 1  2  3  4  5
    {0,      {0, 0, 0, 0, 1}},
    {1,      {0, 0, 2, 0, 1}},
    {2,      {0, 3, 0, 0, 1}},
    {3,      {0, 0, 0, 4, 1}},
    {4,      {5, 0, 0, 0, 1}},
    {kOther, {0, 0, 0, 0, 1}},
};
// clang-format on

static_assert(board::ends_with_other(kButton1) && board::ends_with_other(kButton2) &&
              board::ends_with_other(kButton3) && board::ends_with_other(kTika1) &&
              board::ends_with_other(kTika2) && board::ends_with_other(kTika3));

// Guards of the Tika groups: once the lock is open a tap shows no overlay and makes no click, but
// it still moves buttonNo. The Button panels have none.
constexpr int kTika1Guard = 12, kTika2Guard = 17, kTika3Guard = 3, kTika4Guard = 1;

}  // namespace

// --- Button panels: one image shows the whole panel; entry 0 is the panel at rest ---

bool ButtonPassManager::press_panel(const ObjRef& panel, const PictureList& pics, std::size_t entry,
                                    void (ButtonPassManager::*reset)()) {
    // A panel still showing a pressed button ignores the tap: no step, no sound.
    if (!board::shows(panel, pics, 0)) return false;
    board::set_picture(panel, pics, entry);
    audioSource.play(push1);
    invoke(reset, board::kPressedLookTime);
    return true;
}

void ButtonPassManager::Button1_Press(std::size_t n) {
    if (press_panel(Button1_Go, Button1_Sp, n + 1, &ButtonPassManager::Button1_MODORU))
        buttonNo = board::next_count(kButton1, buttonNo, n);
}

void ButtonPassManager::Button2_Press(std::size_t n) {
    if (press_panel(Button2_Go, Button2_Sp, n + 1, &ButtonPassManager::Button2_MODORU))
        buttonNo = board::next_count(kButton2, buttonNo, n);
}

void ButtonPassManager::Button3_Press(std::size_t n) {
    if (press_panel(Button3_Go, Button3_Sp, n + 1, &ButtonPassManager::ButtonPass3_MODORU))
        buttonNo = board::next_count(kButton3, buttonNo, n);
}

void ButtonPassManager::Button1_MODORU() {
    board::set_picture(Button1_Go, Button1_Sp, 0);
}
void ButtonPassManager::Button2_MODORU() {
    board::set_picture(Button2_Go, Button2_Sp, 0);
}
void ButtonPassManager::ButtonPass3_MODORU() {
    board::set_picture(Button3_Go, Button3_Sp, 0);
}

// --- Tika groups: a pressed overlay per button, no lock-out; the first reset hides them all ---

void ButtonPassManager::Tika1_Change(std::size_t n) {
    if (lock_open(kTika1Guard) == 0) press(list_at(Tika1_Go, n), &ButtonPassManager::TIKA1_MODORU, push2);
}
void ButtonPassManager::Tika2_Change(std::size_t n) {
    if (lock_open(kTika2Guard) == 0) press(list_at(Tika2_Go, n), &ButtonPassManager::TIKA2_MODORU, push2);
}
void ButtonPassManager::Tika3_Change(std::size_t n) {
    if (lock_open(kTika3Guard) == 0) press(list_at(Tika3_Go, n), &ButtonPassManager::TIKA3_MODORU, push2);
}
void ButtonPassManager::Tika4_Change(std::size_t n) {
    if (lock_open(kTika4Guard) == 0) press(list_at(Tika4_Go, n), &ButtonPassManager::TIKA4_MODORU, push2);
}

void ButtonPassManager::Tika1_Press(std::size_t n) {
    Tika1_Change(n);
    buttonNo = board::next_count(kTika1, buttonNo, n);
}
void ButtonPassManager::Tika2_Press(std::size_t n) {
    Tika2_Change(n);
    buttonNo = board::next_count(kTika2, buttonNo, n);
}
void ButtonPassManager::Tika3_Press(std::size_t n) {
    Tika3_Change(n);
    buttonNo = board::next_count(kTika3, buttonNo, n);
}
// Tika4 serves no lock: every press, whatever came before, gives 0.
void ButtonPassManager::Tika4_Press(std::size_t n) {
    Tika4_Change(n);
    buttonNo = 0;
}

// Each reset hides the overlays of the group that have a tap operation.
void ButtonPassManager::TIKA1_MODORU() {
    for (std::size_t i = 0; i < 2; ++i) board::set_shown(list_at(Tika1_Go, i), false);
}
void ButtonPassManager::TIKA2_MODORU() {
    for (std::size_t i = 0; i < 4; ++i) board::set_shown(list_at(Tika2_Go, i), false);
}
void ButtonPassManager::TIKA3_MODORU() {
    for (std::size_t i = 0; i < 5; ++i) board::set_shown(list_at(Tika3_Go, i), false);
}
void ButtonPassManager::TIKA4_MODORU() {
    for (std::size_t i = 0; i < 6; ++i) board::set_shown(list_at(Tika4_Go, i), false);
}

void ButtonPassManager::describe_sequences(TypeBuilder<ButtonPassManager>& t) {
    using B = ButtonPassManager;
    t.op("AButton1_1", &B::tap<&B::Button1_Press, 0>).op("AButtonPass1_2", &B::tap<&B::Button1_Press, 1>);
    numbered<&B::Button2_Press, 3>(t, "AAButtonPass2_");
    numbered<&B::Button3_Press, 4>(t, "ButtonPass3_");
    numbered<&B::Tika1_Press, 2>(t, "APush_Tika1_");
    numbered<&B::Tika2_Press, 4>(t, "AAPush_Tika2_");
    numbered<&B::Tika3_Press, 5>(t, "AAPush_Tika3_");
    numbered<&B::Tika4_Press, 6>(t, "Push_Tika4_");
    t.private_op("Button1_MODORU", &B::Button1_MODORU)
        .private_op("Button2_MODORU", &B::Button2_MODORU)
        .private_op("ButtonPass3_MODORU", &B::ButtonPass3_MODORU)
        .private_op("TIKA1_MODORU", &B::TIKA1_MODORU)
        .private_op("TIKA2_MODORU", &B::TIKA2_MODORU)
        .private_op("TIKA3_MODORU", &B::TIKA3_MODORU)
        .private_op("TIKA4_MODORU", &B::TIKA4_MODORU);
}

std::vector<int> board::sequence_answer(Sequence s) {
    switch (s) {
        case Sequence::Button1:
            return counting_taps<2>(kButton1);
        case Sequence::Button2:
            return counting_taps<3>(kButton2);
        case Sequence::Tika1:
            return counting_taps<2>(kTika1);
        case Sequence::Tika2:
            return counting_taps<4>(kTika2);
        case Sequence::Tika3:
            return counting_taps<5>(kTika3);
    }
    return {};
}

}  // namespace tatami
