// Turning, backing out and the hotspots of MoveManager.
#include <array>
#include <string_view>
#include <utility>

#include "inventory/item_manager.h"
#include "navigation/hotspot_table.h"
#include "navigation/move_manager.h"
#include "navigation/turning.h"
#include "puzzles/button_pass_manager.h"

namespace tatami {

// A wall view has one row in kRotation and moves a step along its ring: WALL_LEFT becomes
// WALL_FRONT, NWALL_LEFT becomes NWALL_FRONT. On a close-up find_turn gives null, so wallNo stays
// and Display only places the same cell again.
void MoveManager::PushButtonRight() {
    if (const turning::Turn* t = turning::find_turn(wallNo)) wallNo.assign(t->right);
    Display();
}

void MoveManager::PushButtonLeft() {
    if (const turning::Turn* t = turning::find_turn(wallNo)) wallNo.assign(t->left);
    Display();
}

// Backing out forgets a solution reached in the close-up, on every press, even on a wall view.
void MoveManager::PushButtonBack() {
    if (ButtonPassManager* b = board()) b->buttonNo = 0;
    std::string_view to = turning::back_of(wallNo);
    // A view without an entry in the back map, such as a wall, gives an empty name, and then
    // wallNo is kept rather than blanked.
    if (!to.empty()) {
        // The test must read wallNo before the assign below: backing out of HUNEUP1 makes it HUNE,
        // which is not in kHuneUp, and hune_In would stay at 1. huneOk_In is not touched, so a
        // prepared boat stays prepared.
        if (turning::is_hune_up(wallNo)) hune_In = 0;
        wallNo.assign(to);
    }
    Display();
}

// The door movement: the sound now, the door's pictures from 0.18 s on (sequences/).
void MoveManager::AButton_Move() {
    audioSource.play(open);
    invoke(&MoveManager::door_step<1>, 0.18);
}

void MoveManager::AAABack2() {
    Back2_In = 1;
}

namespace {

// --- what the hotspots test. Flags count as set only at exactly 1; the inventory's flags read as
// 0 when there is no ItemManager. ---
using Test = bool (*)(const MoveManager&);

std::int32_t item_flag(const MoveManager& m, std::int32_t ItemManager::*f) {
    const ItemManager* i = m.items();
    return i ? i->*f : 0;
}
// The item number indexes haveItem directly and must be a valid index of it; the tests below pass
// only 11 and 18 to 21.
std::int32_t have(const MoveManager& m, int item) {
    const ItemManager* i = m.items();
    return i ? i->haveItem[item] : 0;
}
// Without an ItemManager this is 0, which equals none of the values tested below (1, 8, 9, 10):
// the boat_item tests fail, while not_slot8, boat_look and doll_look hold.
std::int32_t slot(const MoveManager& m) {
    return item_flag(m, &ItemManager::item_Flame_Set);
}

// The furniture of the first room answers only until the candle lock opens.
bool first_room(const MoveManager& m) {
    // Compared with 0, where candle_open below wants exactly 1. The two are opposites only while
    // the flag holds 0 or 1; at any other value the rows gated by either would be inert.
    return m.topen[9] == 0;
}
bool candle_open(const MoveManager& m) {
    return m.topen[9] == 1;
}
// The lock number is a template argument so that each lock yields a plain function whose address
// fits Test. It indexes topen, whose lock numbers run from 1 to kLockFlags: lock_open<3> reads
// t3open.
template <int Lock>
bool lock_open(const MoveManager& m) {
    return m.topen[Lock] == 1;
}
bool nezi(const MoveManager& m) {
    return item_flag(m, &ItemManager::nezi_In) == 1;
}
bool fire(const MoveManager& m) {
    return item_flag(m, &ItemManager::fire_In) == 1;
}
bool both_handles(const MoveManager& m) {
    return item_flag(m, &ItemManager::totte_In) == 1 && item_flag(m, &ItemManager::totte2_In) == 1;
}
bool yogore(const MoveManager& m) {
    return item_flag(m, &ItemManager::yogore_In) == 1;
}
// Item 8 selected is an item use on the box, not a look inside.
bool not_slot8(const MoveManager& m) {
    return slot(m) != 8;
}
// Item 11 selected while the water is not drawn yet is an item use on the boat.
bool boat_look(const MoveManager& m) {
    // Item 11 held, slot 1 selected and water_In at 0 make the bracket true, so AAAHuneup does
    // nothing; once water_In is 1 the same press opens HUNEUP. Any nonzero haveItem counts here,
    // while the boat_item tests need exactly 1.
    return !(have(m, 11) != 0 && slot(m) == 1 && item_flag(m, &ItemManager::water_In) != 1);
}
// Slot 1 is tested together with item 11 in boat_look and with item 21 here, so the slot alone
// does not tell the items apart and the haveItem check is needed as well.
bool boat_item21(const MoveManager& m) {
    return slot(m) == 1 && have(m, 21) == 1;
}
bool boat_item20(const MoveManager& m) {
    return slot(m) == 10 && have(m, 20) == 1;
}
bool boat_item18(const MoveManager& m) {
    return slot(m) == 8 && have(m, 18) == 1;
}
// Item 19 selected is a doll placed on the stand, not a look at it.
bool doll_look(const MoveManager& m) {
    return !(have(m, 19) != 0 && slot(m) == 9);
}

// A change a row makes besides its view and sounds, at most one per row. run_hotspot applies it
// once the row's test has passed; hotspot_targets reports only Fade and HuneOk, so a new effect
// reaches the data checks only if it is added there too.
enum class Effect {
    None,
    Hune1,   // hune_In = 1 before the switch
    Hune2,   // hune_In = 2 before the switch
    HuneOk,  // huneOk_In = 1 before the switch
    Fade,    // start the first fade chain; the view changes at its midpoint
};

// One row of the table, filled by position, so the order of the fields matters. The two tests
// differ: if `when` fails the hotspot does nothing at all; if `opened` fails it still acts and
// shows view. Sounds are pointers to members because the clips belong to the MoveManager while the
// table is constant.
struct Hotspot {
    std::string_view op;
    Test when;              // nullptr: always
    std::string_view view;  // the view it opens; empty: unchanged
    Test opened = nullptr;  // when it holds, open_view is shown instead
    std::string_view open_view = {};
    const Clip* MoveManager::*open_sound = nullptr;  // played with open_view
    const Clip* MoveManager::*sound = nullptr;       // played whenever the hotspot acts
    Effect effect = Effect::None;
};

// The hotspot table, in declaration order.
constexpr std::array kHotspots{
    Hotspot{"ADesk", first_room, "DESK"},
    Hotspot{"ASyuzi", nullptr, "SYUZI"},
    Hotspot{"ATigai", nullptr, "TIGAI"},
    Hotspot{"AHanahuda", nullptr, "HANAHUDA"},
    Hotspot{"AHanahuda1", nullptr, "HANAHUDA1"},
    Hotspot{"AHanahuda2", nullptr, "HANAHUDA2"},
    Hotspot{"AHanahuda3", nullptr, "HANAHUDA3"},
    Hotspot{"ASyuzi1", nullptr, "SYUZI1"},
    Hotspot{"ASyuzi2", nullptr, "SYUZI2"},
    Hotspot{"ASyuzi3", nullptr, "SYUZI3"},
    Hotspot{"AKakezikusp", first_room, "KAKEZIKUSP"},
    Hotspot{"ASyuzipass", first_room, "SYUZIPASS", lock_open<1>, "SYUZIPASSOPEN"},
    Hotspot{"ASyuzipassup", nullptr, "SYUZIPASSUP"},
    Hotspot{"AEpass", first_room, "EPASS"},
    Hotspot{"AEpassopen", first_room, "EPASSOPEN"},
    Hotspot{"ASensupass", first_room, "SENSUPASS", lock_open<3>, "SENSUPASSOPEN"},
    Hotspot{"ASensupassup", nullptr, "SENSUPASSUP"},
    Hotspot{"AKenpass", first_room, "KENPASS", lock_open<4>, "KENPASSOPEN"},
    Hotspot{"AKenpassup", nullptr, "KENPASSUP"},
    Hotspot{"AHusuma", nullptr, "HUSUMA"},
    Hotspot{"AHusumaup", nullptr, "HUSUMAUP", nezi, "HUSUMAOPEN", &MoveManager::husuma_Oto},
    Hotspot{"AMakimono", first_room, "MAKIMONO"},
    Hotspot{"AZabuton", nullptr, "ZABUTON"},
    Hotspot{"AZabuton1", nullptr, "ZABUTON1"},
    Hotspot{"AZabuton2", nullptr, "ZABUTON2"},
    Hotspot{"AZabuton3", nullptr, "ZABUTON3"},
    Hotspot{"AZabuton4", nullptr, "ZABUTON4"},
    Hotspot{"AZabuton5", nullptr, "ZABUTON5"},
    Hotspot{"AAMarudesk", first_room, "MARUDESK"},
    Hotspot{"AATuru", nullptr, "TURU"},
    Hotspot{"AATurupass", first_room, "TURUPASS", lock_open<5>, "TURUPASSOPEN"},
    Hotspot{"AATurupassup", nullptr, "TURUPASSUP"},
    Hotspot{"AAKakeziku", nullptr, "KAKEZIKU"},
    Hotspot{"AAKakezikuopen", nullptr, "KAKEZIKUOPEN"},
    Hotspot{"AASenryou", nullptr, "SENRYOU"},
    Hotspot{"AASenryouopen", nullptr, "SENRYOUUP", fire, "SENRYOUOPEN"},
    Hotspot{"AAZabutonpass", nullptr, "ZABUTONPASS", lock_open<6>, "ZABUTONPASSOPEN"},
    Hotspot{"AAZabutonpassup", nullptr, "ZABUTONPASSUP"},
    Hotspot{"AASenryopass", nullptr, "SENRYOPASS", lock_open<7>, "SENRYOPASSOPEN"},
    Hotspot{"AASenryopassup", nullptr, "SENRYOPASSUP"},
    Hotspot{"AASusipass", nullptr, "SUSIPASS", lock_open<8>, "SUSIPASSOPEN"},
    Hotspot{"AASusipassup", nullptr, "SUSIPASSUP"},
    Hotspot{"AACandle", nullptr, "CANDLE"},
    Hotspot{"AAYukae", first_room, "YUKAE"},
    Hotspot{"AAYukaeura", nullptr, "YUKAEURA"},
    Hotspot{"AAYukaenezi", nullptr, "YUKAENEZI"},
    Hotspot{"AAYukaeup", nullptr, "YUKAEUP"},
    Hotspot{"AANiwa", candle_open, {}, nullptr, {}, nullptr, &MoveManager::husuma_Oto, Effect::Fade},
    Hotspot{"AANiwa1", nullptr, "NIWA1"},
    Hotspot{"AANiwa2", nullptr, "NIWA2"},
    Hotspot{"AAATourou", nullptr, "TOUROU"},
    Hotspot{"AAATourou1", nullptr, "TOUROU1"},
    Hotspot{"AAATourou2", nullptr, "TOUROU2"},
    Hotspot{"AAATourou3", nullptr, "TOUROU3"},
    Hotspot{"AAATourou4", nullptr, "TOUROU4"},
    Hotspot{"AAASotodesj", nullptr, "SOTODESK"},
    Hotspot{"AATouroupass", nullptr, "TOUROUPASS", lock_open<10>, "TOUROUPASSOPEN"},
    Hotspot{"AATouroupassup", nullptr, "TOUROUPASSUP"},
    Hotspot{"AAATake", nullptr, "TAKE"},
    Hotspot{"AAATakeup", nullptr, "TAKEUP"},
    Hotspot{"AAATakeup2", nullptr, "TAKEUP2"},
    Hotspot{"AASakazukipass", nullptr, "SAKAZUKIPASS", lock_open<11>, "SAKAZUKIPASSOPEN"},
    Hotspot{"AAAMarutana", nullptr, "MARUTANA"},
    Hotspot{"AAAMarutanaup", nullptr, "MARUTANAUP", both_handles, "MARUTANAOPEN", &MoveManager::open},
    Hotspot{"AAAKamitana", nullptr, "KAMITANA"},
    Hotspot{"AAAMark", nullptr, "MARK"},
    Hotspot{"AAAZenipass", nullptr, "ZENIPASS", lock_open<12>, "ZENIPASSOPEN"},
    Hotspot{"AAAZenipassup", nullptr, "ZENIPASSUP"},
    Hotspot{"AAAZeni", nullptr, "ZENI"},
    Hotspot{"AAATyotin", nullptr, "TYOTIN"},
    Hotspot{"AAATyotinpass", nullptr, "TYOTINPASS", lock_open<13>, "TYOTINPASSOPEN"},
    Hotspot{"AAATyotinpassup", nullptr, "TYOTINPASSUP"},
    Hotspot{"AAASaidan", nullptr, "SAIDAN"},
    Hotspot{"AAASototigai", nullptr, "SOTOTIGAI"},
    Hotspot{"AAAPhoto", nullptr, "PHOTO"},
    Hotspot{"AAATukipass", nullptr, "TUKIPASS", lock_open<14>, "TUKIPASSOPEN"},
    Hotspot{"AAATukipassup", nullptr, "TUKIPASSUP"},
    Hotspot{"AAAIsuhako", nullptr, "ISUHAKO"},
    Hotspot{"AAAIsuhakoopen", not_slot8, "ISUHAKOOPEN"},
    Hotspot{"AAAHanahudaback", yogore, "HANAHUDABACK"},
    Hotspot{"AAAZabutonura", nullptr, "ZABUTONURA"},
    Hotspot{"AAAZabutonuraup", nullptr, "ZABUTONURAUP"},
    Hotspot{"AAAZabutonuraupopen", nullptr, "ZABUTONURAUPOPEN"},
    Hotspot{"AAAHune", nullptr, "HUNE"},
    Hotspot{"AAAHuneup", boat_look, "HUNEUP"},
    Hotspot{"AAAHuneup1", boat_item21, "HUNEUP1", nullptr, {}, nullptr, nullptr, Effect::Hune1},
    Hotspot{"AAAHuneup2", boat_item20, "HUNEUP2", nullptr, {}, nullptr, nullptr, Effect::Hune2},
    Hotspot{
        "AAAHuneup3", boat_item18, "HUNEUP3", nullptr, {}, nullptr, &MoveManager::hanmo_Oto, Effect::HuneOk},
    Hotspot{"AAAKogi", nullptr, {}, nullptr, {}, nullptr, &MoveManager::kogu_Oto, Effect::Fade},
    Hotspot{"AAAMakimonoopen", nullptr, "MAKIMONOOPEN"},
    Hotspot{"AAAKokesipass", nullptr, "KOKESIPASS", lock_open<15>, "KOKESIPASSOPEN"},
    Hotspot{"AAADenki", nullptr, "DENKI"},
    Hotspot{"AAADenkipass", nullptr, "DENKIPASS", lock_open<16>, "DENKIPASSOPEN"},
    Hotspot{"AAADenkipassup", nullptr, "DENKIPASSUP"},
    Hotspot{"AAALastPass", nullptr, "LASTPASS"},
    Hotspot{"AAAkokesi", doll_look, "KOKESI"},
    Hotspot{"AAAHokoraup1", nullptr, "HOKORAUP1"},
    Hotspot{"AAAHokoraup2", nullptr, "HOKORAUP2"},
    Hotspot{"AAAHokoraup3", nullptr, "HOKORAUP3"},
};
// The count has to be changed together with the table, so a row dropped or doubled by accident
// stops the build. A changed order is not caught.
static_assert(kHotspots.size() == 99);

// Runs one row: test, effect, view, sounds, then Display. ASyuzipass, for example, does nothing
// once topen[9] is 1; while topen[9] is 0 it opens SYUZIPASS, or SYUZIPASSOPEN if topen[1] is 1.
void run_hotspot(MoveManager& m, const Hotspot& h) {
    if (h.when && !h.when(m)) return;  // inert: no change, no sound
    switch (h.effect) {
        case Effect::None:
            break;
        case Effect::Hune1:
            m.hune_In = 1;
            break;
        case Effect::Hune2:
            m.hune_In = 2;
            break;
        case Effect::HuneOk:
            m.huneOk_In = 1;
            break;
        case Effect::Fade:
            m.AAAFADE_0();
            break;
    }
    // Asked once, after the effect, and kept, so the view and its sound cannot disagree.
    bool opened = h.opened && h.opened(m);
    if (opened)
        m.wallNo.assign(h.open_view);
    else if (!h.view.empty())
        m.wallNo.assign(h.view);
    // AHusumaup with nezi_In at 1 shows HUSUMAOPEN and plays husuma_Oto; otherwise it shows
    // HUSUMAUP silently.
    if (opened && h.open_sound) m.audioSource.play(m.*h.open_sound);
    if (h.sound) m.audioSource.play(m.*h.sound);
    m.Display();  // a fade hotspot re-places the view on screen; the chain switches it later
}

template <std::size_t... Row>
void describe_hotspots(TypeBuilder<MoveManager>& t, std::index_sequence<Row...>) {
    (t.op(std::string(kHotspots[Row].op), &MoveManager::hotspot<Row>), ...);
}

}  // namespace

// Copies the rows in table order. The names are views of string literals, so they outlive the
// returned vector, and the tests are passed on as they are, so a check can ask them of its own
// MoveManager. Of the boat flags only huneOk_In is reported: the rows that set hune_In come out
// with `raises` empty.
std::vector<navigation::HotspotTarget> navigation::hotspot_targets() {
    std::vector<HotspotTarget> out;
    for (const Hotspot& h : kHotspots)
        out.push_back({h.op, h.view, h.open_view, h.effect == Effect::Fade, h.when, h.opened,
                       h.effect == Effect::HuneOk ? "huneOk_In" : ""});
    return out;
}

// The row is fixed at compile time, so an operation needs no argument: hotspot<0> runs ADesk. The
// definition must stay in this file, since kHotspots is visible only here.
template <std::size_t Row>
void MoveManager::hotspot() {
    run_hotspot(*this, kHotspots[Row]);
}

void MoveManager::describe_navigation(TypeBuilder<MoveManager>& t) {
    t.op("PushButtonRight", &MoveManager::PushButtonRight)
        .op("PushButtonLeft", &MoveManager::PushButtonLeft)
        .op("PushButtonBack", &MoveManager::PushButtonBack);
    // The sequence takes its length from the table, so a new row is registered without a change
    // here.
    describe_hotspots(t, std::make_index_sequence<kHotspots.size()>{});
    t.op("AButton_Move", &MoveManager::AButton_Move).op("AAABack2", &MoveManager::AAABack2);
}

}  // namespace tatami
