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

// Tika4 serves no lock: every press, whatever came before, gives 0.
constexpr Transition<6> kTika4[] = {
    // before 1  2  3  4  5  6
    {kOther, {0, 0, 0, 0, 0, 0}},
};
// clang-format on

static_assert(board::ends_with_other(kButton1) && board::ends_with_other(kButton2) &&
              board::ends_with_other(kButton3) && board::ends_with_other(kTika1) &&
              board::ends_with_other(kTika2) && board::ends_with_other(kTika3) &&
              board::ends_with_other(kTika4));

using B = ButtonPassManager;

// A Button panel: one image shows the whole panel; entry 0 is the panel at rest, entry k + 1 the
// panel with button k pressed.
template <std::size_t Taps, std::size_t Rows>
struct Panel {
    ObjRef B::*panel;
    PictureList B::*pics;
    const Transition<Taps> (&order)[Rows];
};

// A Tika group: a pressed overlay per button; the group's reset hides the overlays of buttons 0 to
// Taps-1, the ones that have a tap operation. Once lock `guard` is open a tap shows no overlay and
// makes no click, but it still moves buttonNo.
template <std::size_t Taps, std::size_t Rows>
struct Group {
    ObjectList B::*overlays;
    int guard;
    const Transition<Taps> (&order)[Rows];
};

// Deduction guides: the WebAssembly compiler and the fuzzers' clang (14) deduce no aggregate's
// template arguments by themselves.
template <std::size_t Taps, std::size_t Rows>
Panel(ObjRef B::*, PictureList B::*, const Transition<Taps> (&)[Rows]) -> Panel<Taps, Rows>;
template <std::size_t Taps, std::size_t Rows>
Group(ObjectList B::*, int, const Transition<Taps> (&)[Rows]) -> Group<Taps, Rows>;

// clang-format off
constexpr Panel kButton1Panel{&B::Button1_Go, &B::Button1_Sp, kButton1};
constexpr Panel kButton2Panel{&B::Button2_Go, &B::Button2_Sp, kButton2};
constexpr Panel kButton3Panel{&B::Button3_Go, &B::Button3_Sp, kButton3};
//                         overlays       guard order
constexpr Group kTika1Group{&B::Tika1_Go, 12,   kTika1};
constexpr Group kTika2Group{&B::Tika2_Go, 17,   kTika2};
constexpr Group kTika3Group{&B::Tika3_Go, 3,    kTika3};
constexpr Group kTika4Group{&B::Tika4_Go, 1,    kTika4};
// clang-format on

}  // namespace

// --- Button panels ---

bool ButtonPassManager::press_panel(const ObjRef& panel, const PictureList& pics, std::size_t entry,
                                    void (ButtonPassManager::*reset)()) {
    // A panel still showing a pressed button ignores the tap: no step, no sound.
    if (!board::shows(panel, pics, 0)) return false;
    board::set_picture(panel, pics, entry);
    audioSource.play(push1);
    invoke(reset, board::kPressedLookTime);
    return true;
}

template <const auto& p>
void ButtonPassManager::press_button(std::size_t n) {
    if (press_panel(this->*p.panel, this->*p.pics, n + 1, &ButtonPassManager::rest_button<p>))
        buttonNo = board::next_count(p.order, buttonNo, n);
}

template <const auto& p>
void ButtonPassManager::rest_button() {
    board::set_picture(this->*p.panel, this->*p.pics, 0);
}

// --- Tika groups: a pressed overlay per button, no lock-out; the first reset hides them all ---

template <const auto& g>
void ButtonPassManager::press_tika(std::size_t n) {
    if (lock_open(g.guard) == 0)
        press(list_at(this->*g.overlays, n), &ButtonPassManager::hide_tika<g>, push2);
    buttonNo = board::next_count(g.order, buttonNo, n);
}

template <const auto& g>
void ButtonPassManager::hide_tika() {
    for (std::size_t i = 0; i < std::size(g.order[0].after); ++i)
        board::set_shown(list_at(this->*g.overlays, i), false);
}

void ButtonPassManager::describe_sequences(TypeBuilder<ButtonPassManager>& t) {
    t.op("AButton1_1", &B::tap<&B::press_button<kButton1Panel>, 0>)
        .op("AButtonPass1_2", &B::tap<&B::press_button<kButton1Panel>, 1>);
    numbered<&B::press_button<kButton2Panel>, 3>(t, "AAButtonPass2_");
    numbered<&B::press_button<kButton3Panel>, 4>(t, "ButtonPass3_");
    numbered<&B::press_tika<kTika1Group>, 2>(t, "APush_Tika1_");
    numbered<&B::press_tika<kTika2Group>, 4>(t, "AAPush_Tika2_");
    numbered<&B::press_tika<kTika3Group>, 5>(t, "AAPush_Tika3_");
    numbered<&B::press_tika<kTika4Group>, 6>(t, "Push_Tika4_");
    t.private_op("Button1_MODORU", &B::rest_button<kButton1Panel>)
        .private_op("Button2_MODORU", &B::rest_button<kButton2Panel>)
        .private_op("ButtonPass3_MODORU", &B::rest_button<kButton3Panel>)
        .private_op("TIKA1_MODORU", &B::hide_tika<kTika1Group>)
        .private_op("TIKA2_MODORU", &B::hide_tika<kTika2Group>)
        .private_op("TIKA3_MODORU", &B::hide_tika<kTika3Group>)
        .private_op("TIKA4_MODORU", &B::hide_tika<kTika4Group>);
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
