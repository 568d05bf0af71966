// Lock opening, the timed chains (two fades, the door, the book) and the ending of MoveManager.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "platform/scene/engine.h"
#include "puzzles/button_pass_manager.h"
#include "sequences/lock_table.h"

namespace tatami {

namespace {

// --- lock opening ---

using Further = bool (*)(const MoveManager&, const ItemManager&);
constexpr int kAnySignal = -1;  // lock 15 does not read the solved signal

struct Lock {
    int signal;             // the value buttonNo must hold, or kAnySignal
    Further further;        // further progress the lock needs; nullptr: none
    std::string_view view;  // the view shown once it opens
};

// What the doll stands must hold for lock 15, stand 1 first: the dolls of items 5, 3, 4, which
// Kokesi_In calls 3, 1, 2. The doll box's clue draws this order.
constexpr std::array<std::int32_t, 3> kDollsInPlace{3, 1, 2};

bool dolls_in_place(const MoveManager&, const ItemManager& i) {
    for (std::size_t s = 0; s < kDollsInPlace.size(); ++s)
        if (list_at(i.Kokesi_In, s) != kDollsInPlace[s]) return false;
    return true;
}

// Lock N is kLocks[N - 1]; opening it sets tNopen.
constexpr std::array<Lock, 17> kLocks{{
    {1, nullptr, "SYUZIPASSOPEN"},
    {6, nullptr, "EPASSOPEN"},
    {5, [](const MoveManager&, const ItemManager& i) { return i.haveItem[2] == 1; }, "SENSUPASSOPEN"},
    {1, [](const MoveManager&, const ItemManager& i) { return i.haveItem[1] == 1; }, "KENPASSOPEN"},
    {1, nullptr, "TURUPASSOPEN"},
    {1, [](const MoveManager&, const ItemManager& i) { return i.nezi_In == 1; }, "ZABUTONPASSOPEN"},
    {1, [](const MoveManager&, const ItemManager& i) { return i.fire_In == 1; }, "SENRYOPASSOPEN"},
    {1, [](const MoveManager& m, const ItemManager&) { return m.topen[6] == 1; }, "SUSIPASSOPEN"},
    // the candle lock leads back to the left wall, whose garden door then opens
    {4, [](const MoveManager&, const ItemManager& i) { return i.nezi2_In == 1; }, "WALL_LEFT"},
    {1, nullptr, "TOUROUPASSOPEN"},
    {1, [](const MoveManager&, const ItemManager& i) { return i.isu_In == 1; }, "SAKAZUKIPASSOPEN"},
    {6, [](const MoveManager&, const ItemManager& i) { return i.totte_In == 1 && i.totte2_In == 1; },
     "ZENIPASSOPEN"},
    {1, nullptr, "TYOTINPASSOPEN"},
    {6, [](const MoveManager&, const ItemManager& i) { return i.yogore_In == 1; }, "TUKIPASSOPEN"},
    {kAnySignal, dolls_in_place, "KOKESIPASSOPEN"},
    {1, [](const MoveManager& m, const ItemManager&) { return m.huneOk_In == 1; }, "DENKIPASSOPEN"},
    // the last lock returns to the far shore; the exit door answers from then on
    {6, nullptr, "MUKOU"},
}};
static_assert(kLocks.size() <= progress::kLockFlags, "every lock has its flag in the record");

// --- timed chains ---

constexpr double kFadeStep = 0.02;  // seconds between fade steps
constexpr int kFadeSteps = 26;      // up 1 ... 13, down 14 ... 26
constexpr int kFadeTop = 13;        // the step whose picture hides the view
constexpr double kDoorStep = 0.2;
constexpr int kDoorSteps = 5;
// The ending: fade-out at the tap, clearing picture 4.5 s later, congratulation 4 s after that,
// the closing screen 4 s after that.
constexpr double kClearAfter = 4.5, kCongratulationAfter = 4, kClosingAfter = 4;

// The first chain carries the boat across and the player into the garden, under the top picture.
constexpr std::array<sequences::FadePassage, 2> kPassages{{{"HUNE", "MUKOU"}, {"WALL_LEFT", "NIWA"}}};

// Picture of the fade list shown at a step: up to the top, then back down to 0.
constexpr std::size_t fade_picture(int step) {
    return static_cast<std::size_t>(step <= kFadeTop ? step : kFadeSteps - step);
}

void set_picture(const ObjRef& o, const PictureList& list, std::size_t i) {
    if (SceneObject* s = o.get()) s->set_picture(list_at(list, i));
}

void show(const ObjRef& r) {
    if (SceneObject* o = r.get()) o->set_shown(true);
}

// The entry of `list` now on `o`, first match in ascending order; -1 when none.
int entry_on(const ObjRef& o, const PictureList& list) {
    const SceneObject* s = o.get();
    if (!s || !s->image.picture) return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == s->image.picture) return static_cast<int>(i);
    return -1;
}

template <int Lock>
void describe_lock(TypeBuilder<MoveManager>& t) {
    t.op("AButton_Pass_Open" + std::to_string(Lock), &MoveManager::AButton_Pass_Open<Lock>);
}
template <int... I>
void describe_locks(TypeBuilder<MoveManager>& t, std::integer_sequence<int, I...>) {
    (describe_lock<I + 1>(t), ...);
}

template <int Chain, int... K>
void describe_fade(TypeBuilder<MoveManager>& t, std::integer_sequence<int, K...>) {
    std::string stem = Chain == 1 ? "FADE_" : "FADE2_";
    (t.private_op(stem + std::to_string(K + 1), &MoveManager::fade_step<Chain, K + 1>), ...);
}

template <int... K>
void describe_door(TypeBuilder<MoveManager>& t, std::integer_sequence<int, K...>) {
    (t.private_op("MOVE_" + std::to_string(K + 1), &MoveManager::door_step<K + 1>), ...);
}

}  // namespace

std::vector<sequences::LockTarget> sequences::lock_targets() {
    std::vector<LockTarget> out;
    for (std::size_t i = 0; i < kLocks.size(); ++i)
        out.push_back({static_cast<int>(i) + 1, kLocks[i].view, kLocks[i].further});
    return out;
}

std::vector<std::int32_t> sequences::doll_answer() {
    return {kDollsInPlace.begin(), kDollsInPlace.end()};
}

std::vector<sequences::FadePassage> sequences::fade_passages() {
    return {kPassages.begin(), kPassages.end()};
}

// Opens lock N when the puzzle has left its value in the solved signal, or when the lock's own
// static puzzle shows its answer (backing out clears the signal, but a lock that shows its answer
// on return must not refuse it); any failed test leaves everything as it was, the signal included.
// The picture of the opened view follows 0.18 s later.
template <int N>
void MoveManager::AButton_Pass_Open() {
    const Lock& lock = kLocks[N - 1];
    ButtonPassManager* b = board();
    const ItemManager* i = items();
    if (!b) return;
    if (lock.signal != kAnySignal && b->buttonNo != lock.signal && !(lock.signal == 1 && b->shows_answer(N)))
        return;
    if (topen[N] != 0) return;
    if (lock.further && !(i && lock.further(*this, *i))) return;
    wallNo.assign(lock.view);
    invoke(&MoveManager::Display, 0.18);
    audioSource.play(unlock);
    topen[N] = 1;
    b->buttonNo = 0;
}

// One step of a fade chain: set the picture, schedule the next step, then the step's own effect.
// NoBack_In is 1 from the start to the last step, which keeps the blocker No_Back up meanwhile.
template <int Chain, int Step>
void MoveManager::fade_step() {
    const ObjRef& overlay = Chain == 1 ? Fade_Go : Fade2_Go;
    const PictureList& pictures = Chain == 1 ? Fade_Sp : Fade2_Sp;
    if constexpr (Step == 0) NoBack_In = 1;
    set_picture(overlay, pictures, fade_picture(Step));
    if constexpr (Step < kFadeSteps) invoke(&MoveManager::fade_step<Chain, Step + 1>, kFadeStep);
    if constexpr (Step == kFadeTop) {
        // The first chain carries the boat across and the player into the garden, under the top
        // picture; the second only places the view again.
        if constexpr (Chain == 1) {
            for (const sequences::FadePassage& p : kPassages) {
                if (wallNo == p.from) {
                    wallNo.assign(p.to);
                    break;
                }
            }
        }
        Display();
    }
    if constexpr (Step == kFadeSteps) NoBack_In = 0;
}

template <int Step>
void MoveManager::door_step() {
    if constexpr (Step == 1) Display();
    set_picture(DoorMove_Go, DoorMove_Sp, Step);
    if constexpr (Step < kDoorSteps) invoke(&MoveManager::door_step<Step + 1>, kDoorStep);
    if constexpr (Step == 1) audioSource.play(Gi_Oto);
}
// AButton_Move (navigation/) schedules the first step.
template void MoveManager::door_step<1>();

void MoveManager::AAAFADE_0() {
    fade_step<1, 0>();
}
void MoveManager::AAAFADE2_0() {
    fade_step<2, 0>();
}

// Next page; from the last page back to the first.
void MoveManager::AAPush_Book1_1() {
    int e = entry_on(Book1_Go, Book1_Sp);
    if (e >= 0) set_picture(Book1_Go, Book1_Sp, e == 9 ? 0 : static_cast<std::size_t>(e) + 1);
    audioSource.play(book_Oto);
}

// Previous page; the first page turns to the second, not round to the last.
void MoveManager::AAPush_Book1_2() {
    int e = entry_on(Book1_Go, Book1_Sp);
    if (e >= 0) set_picture(Book1_Go, Book1_Sp, e == 0 ? 1 : static_cast<std::size_t>(e) - 1);
    audioSource.play(book_Oto);
}

void MoveManager::AApushButton_Door() {
    if (topen[17] != 1) return;
    show(Clear_fadeout);
    invoke(&MoveManager::CLEAR_Display, kClearAfter);
}

void MoveManager::CLEAR_Display() {
    if (SceneObject* o = Title_Clear.get()) o->set_pos(500, 0, 0);
    show(Clear_fadein);
    invoke(&MoveManager::congratulation, kCongratulationAfter);
}

void MoveManager::congratulation() {
    show(Congratulation);
    invoke(&MoveManager::OPENURL, kClosingAfter);
}

void MoveManager::OPENURL() {
    show(OPENURL_Gamen);
}

// Leaving for the title ends the game scene and every step of the ending still pending in it.
void MoveManager::AAPush_Another() {
    engine().request_scene("TitleScene");
}

// The settings only ever hold an https address; the browser refuses anything else as well.
void MoveManager::AAPush_Review() {
    services().browser.open(services().settings.store_page_url);
}

void MoveManager::AABgmOnOff() {
    BGM_In = BGM_In == 0 ? 1 : 0;
}

void MoveManager::describe_sequences(TypeBuilder<MoveManager>& t) {
    describe_locks(t, std::make_integer_sequence<int, 17>{});
    t.op("AAAFADE_0", &MoveManager::AAAFADE_0);
    describe_fade<1>(t, std::make_integer_sequence<int, kFadeSteps>{});
    t.op("AAAFADE2_0", &MoveManager::AAAFADE2_0);
    describe_fade<2>(t, std::make_integer_sequence<int, kFadeSteps>{});
    describe_door(t, std::make_integer_sequence<int, kDoorSteps>{});
    t.op("AAPush_Book1_1", &MoveManager::AAPush_Book1_1)
        .op("AAPush_Book1_2", &MoveManager::AAPush_Book1_2)
        .op("AApushButton_Door", &MoveManager::AApushButton_Door)
        .op("CLEAR_Display", &MoveManager::CLEAR_Display)
        .op("congratulation", &MoveManager::congratulation)
        .op("OPENURL", &MoveManager::OPENURL)
        .op("AAPush_Another", &MoveManager::AAPush_Another)
        .op("AAPush_Review", &MoveManager::AAPush_Review)
        .op("AABgmOnOff", &MoveManager::AABgmOnOff);
}

}  // namespace tatami
