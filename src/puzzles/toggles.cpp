// The toggle puzzles: overlays shown exactly while their entry of a state list is 1. Cups
// (Sakazuki) are filled with the water carried in the cups item; candles are lit with bar slot 7
// selected, and the order of lighting is counted in buttonNo. Both fill once and empty all at once
// 0.18 s after the last element is filled. Lamps (Tentou1-4) and faces (Omoteura) switch both ways.
#include "inventory/item_manager.h"
#include "puzzles/answers.h"
#include "puzzles/button_pass_manager.h"
#include "puzzles/mechanisms.h"

namespace tatami {

namespace board {

using B = ButtonPassManager;

struct LampPanel {
    ObjectList B::*lamps;
    IntList B::*states;
    int guard;     // lock number whose open flag stops the panel
    Row solution;  // lamp states, lamp 0 first
};

// clang-format off
//                          overlays         states           guard solution
constexpr LampPanel kTentou1{&B::Tentou1_Go, &B::Tentou1_In, 7,    {1, 1, 1, 0, 1, 0, 0, 1}};
constexpr LampPanel kTentou2{&B::Tentou2_Go, &B::Tentou2_In, 1,    {0, 1, 1, 1, 1, 1}};
constexpr LampPanel kTentou3{&B::Tentou3_Go, &B::Tentou3_In, 1,    {0, 1, 1, 1, 1, 1}};
constexpr LampPanel kTentou4{&B::Tentou4_Go, &B::Tentou4_In, 1,    {0, 1, 1, 1, 1, 1}};
// clang-format on

}  // namespace board

namespace {

using board::kOther;

constexpr int kCups = 6, kCandles = 4, kFaces = 6;
constexpr int kSakazukiGuard = 11, kCandleGuard = 9, kOmoteuraGuard = 1;
constexpr std::int32_t kCupsSlot = 1;                // the cups item sits in bar slot 1
constexpr std::int32_t kCandleSlot = 7;              // lighting needs bar slot 7 selected
constexpr board::Row kCupsSolved{0, 1, 0, 1, 0, 1};  // cups 2, 4 and 6 full
constexpr board::Row kAllCups{1, 1, 1, 1, 1, 1};
constexpr board::Row kAllCandles{1, 1, 1, 1};
constexpr board::Row kFacesSolved{0, 0, 0, 0, 0, 0};

// The order of the candles: light 3, 4, 2, 1. Columns: candle 1 ... 4.
// clang-format off
constexpr board::Transition<4> kCandleOrder[] = {
    // before 1  2  3  4
    {0,      {0, 0, 1, 0}},
    {1,      {0, 0, 0, 2}},
    {2,      {0, 3, 0, 0}},
    {3,      {4, 0, 0, 0}},
    {kOther, {0, 0, 0, 0}},
};
// clang-format on
static_assert(board::ends_with_other(kCandleOrder));

}  // namespace

// --- cups ---

bool ButtonPassManager::pours(const ItemManager& items) {
    return items.item_Flame_Set == kCupsSlot && items.haveItem[11] == 1 && items.water_In == 1;
}

bool ButtonPassManager::lights(const ItemManager& items) {
    return items.item_Flame_Set == kCandleSlot;
}

void ButtonPassManager::Sakazuki_Pour(std::size_t n) {
    // Pouring needs the cups item selected, in hand, with water in it, and an empty cup. Pouring
    // never empties the item: it keeps its water for the other cups.
    const ItemManager* i = items();
    if (!i || !pours(*i) || list_at(Sakazuki_In, n) != 0) return;
    Sakazuki_Change(n);
}

void ButtonPassManager::Sakazuki_Change(std::size_t n) {
    if (lock_open(kSakazukiGuard) != 0) return;
    board::fill_once(Sakazuki_Go, Sakazuki_In, n);
    if (board::states_are(Sakazuki_In, kAllCups))
        invoke(&ButtonPassManager::Sakazuki_Miss, board::kWholeResetTime);
    if (board::states_are(Sakazuki_In, kCupsSolved)) buttonNo = 1;
    audioSource.play(water_Oto);
}

void ButtonPassManager::Sakazuki_Miss() {
    board::empty_all(Sakazuki_Go, Sakazuki_In, kCups);
    buttonNo = 0;
}

// --- candles ---

void ButtonPassManager::Candle_Light(std::size_t n) {
    const ItemManager* i = items();
    if (!i || !lights(*i) || list_at(Candle_In, n) != 0) return;
    // The order is counted before the guard: after lock 9 has opened a tap still moves buttonNo
    // although nothing lights.
    buttonNo = board::next_count(kCandleOrder, buttonNo, n);
    Candle_Change(n);
}

// Lock 9 accepts only 4, which stands from the tap that lights the fourth candle until the reset
// 0.18 s later: its open control must read buttonNo on that same tap, after this operation.
void ButtonPassManager::Candle_Change(std::size_t n) {
    if (lock_open(kCandleGuard) != 0) return;
    board::fill_once(Candle_Go, Candle_In, n);
    if (board::states_are(Candle_In, kAllCandles))
        invoke(&ButtonPassManager::Candle_Miss, board::kWholeResetTime);
    audioSource.play(fire_Oto);
}

void ButtonPassManager::Candle_Miss() {
    board::empty_all(Candle_Go, Candle_In, kCandles);
    buttonNo = 0;
}

// --- lamps and faces ---

template <const board::LampPanel& p>
void ButtonPassManager::switch_lamp(std::size_t n) {
    if (lock_open(p.guard) != 0) return;
    board::toggle_overlay(this->*p.lamps, this->*p.states, n);
    if (board::states_are(this->*p.states, p.solution)) buttonNo = 1;
    audioSource.play(push2);
}

// The money chest's lamps and the cup tray; Tentou2-4 and the faces are extra panels of lock 1.
bool ButtonPassManager::toggles_show_answer(int lock) const {
    if (lock == board::kTentou1.guard) return board::states_are(Tentou1_In, board::kTentou1.solution);
    if (lock == kSakazukiGuard) return board::states_are(Sakazuki_In, kCupsSolved);
    return false;
}

// The faces judge on every flip: all six at 0 gives 1, anything else 0.
void ButtonPassManager::Omoteura_Change(std::size_t n) {
    if (lock_open(kOmoteuraGuard) != 0) return;
    board::toggle_overlay(Omoteura_Go, Omoteura_In, n);
    buttonNo = board::states_are(Omoteura_In, kFacesSolved) ? 1 : 0;
    audioSource.play(push2);
}

// No guard, no sound, and buttonNo keeps its value until the next flip.
void ButtonPassManager::Omoteura_Miss() {
    board::empty_all(Omoteura_Go, Omoteura_In, kFaces);
}

void ButtonPassManager::describe_toggles(TypeBuilder<ButtonPassManager>& t) {
    using B = ButtonPassManager;
    numbered<&B::Sakazuki_Pour, kCups>(t, "APush_Sakazuki_");
    numbered<&B::Candle_Light, kCandles>(t, "APush_Candle_");
    numbered<&B::switch_lamp<board::kTentou1>, 8>(t, "APush_Tentou1_");
    numbered<&B::switch_lamp<board::kTentou2>, 6>(t, "Push_Tentou2_");
    numbered<&B::switch_lamp<board::kTentou3>, 6>(t, "Push_Tentou3_");
    numbered<&B::switch_lamp<board::kTentou4>, 6>(t, "Push_Tentou4_");
    numbered<&B::Omoteura_Change, kFaces>(t, "Push_Omoteura_");
    t.op("Sakazuki_Miss", &B::Sakazuki_Miss)
        .op("Candle_Miss", &B::Candle_Miss)
        .op("Omoteura_Miss", &B::Omoteura_Miss);
}

std::vector<std::int32_t> board::lamp_answer() {
    const Row& r = kTentou1.solution;
    return {r.v.begin(), r.v.begin() + static_cast<long>(r.size())};
}

std::vector<std::int32_t> board::cup_answer() {
    return {kCupsSolved.v.begin(), kCupsSolved.v.begin() + static_cast<long>(kCupsSolved.size())};
}

std::vector<int> board::candle_answer() {
    return counting_taps<4>(kCandleOrder);
}

}  // namespace tatami
