// Turning, the back map and the hotspot table, checked against the room's design written out
// here a second time, and the arrows' layout on the control bar.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "inventory/item_manager.h"
#include "navigation/atlas.h"
#include "navigation/move_manager.h"
#include "puzzles/button_pass_manager.h"
#include "support/room_fixture.h"

namespace tatami {
namespace {

// Drives a loaded room through its named operations and compares where it ends up with tables
// written out by hand. The table-driven tests put the room in a view with go(), set the fields
// that matter, call run() with an operation's name, then check both mm->wallNo and that move_pos()
// equals cell_pos() of that same view, so name and position cannot drift apart. State carries over
// between passes of a loop, so the loops set it again before each run. The last test asks the
// engine's hit test instead of running operations.
struct Room : test::RoomFixture {
    void SetUp() override { load(); }
};

// The rotation, as the room is drawn: right runs front, right, back, left.
const std::map<std::string, std::pair<std::string, std::string>> kTurns{
    {"WALL_FRONT", {"WALL_RIGHT", "WALL_LEFT"}},    {"WALL_RIGHT", {"WALL_BACK", "WALL_FRONT"}},
    {"WALL_BACK", {"WALL_LEFT", "WALL_RIGHT"}},     {"WALL_LEFT", {"WALL_FRONT", "WALL_BACK"}},
    {"NWALL_FRONT", {"NWALL_RIGHT", "NWALL_LEFT"}}, {"NWALL_RIGHT", {"NWALL_BACK", "NWALL_FRONT"}},
    {"NWALL_BACK", {"NWALL_LEFT", "NWALL_RIGHT"}},  {"NWALL_LEFT", {"NWALL_FRONT", "NWALL_BACK"}},
};

// Goes through every cell of the atlas, not just the eight wall views of kTurns. A view missing
// from that table has no turn, so either arrow must leave it where it is.
TEST_F(Room, TurningFollowsTheRotationOnEveryCell) {
    for (const atlas::Cell& c : atlas::kCells) {
        std::string view(c.name);
        // The lookup gives end() for a view that does not turn, and the expected view below tests
        // for that before it reads the pair. In the pair, first is the view after a right turn and
        // second the view after a left turn: WALL_FRONT gives WALL_RIGHT, then WALL_LEFT.
        auto t = kTurns.find(view);
        for (bool right : {true, false}) {
            // Set again for each direction, since the run before may have turned the room away
            // from the view under test.
            go(view);
            // Any nonzero value would do here: it has to survive the turn, in contrast to the back
            // arrow, which must bring it to 0.
            bp->buttonNo = 3;
            run(right ? "PushButtonRight" : "PushButtonLeft");
            std::string want = t == kTurns.end() ? view : (right ? t->second.first : t->second.second);
            EXPECT_EQ(mm->wallNo, want) << view << (right ? " right" : " left");
            EXPECT_EQ(move_pos(), cell_pos(want)) << view;
            EXPECT_EQ(bp->buttonNo, 3) << "turning keeps the solved signal";
        }
    }
    // Four right turns close the circle: WALL_BACK, WALL_LEFT, WALL_FRONT, WALL_RIGHT and
    // WALL_BACK again. Unlike the loop above, each turn here starts from where the last one ended,
    // with no go() in between.
    go("WALL_BACK");
    for (int i = 0; i < 4; ++i) run("PushButtonRight");
    EXPECT_EQ(mm->wallNo, "WALL_BACK");
}

// The back map, grouped by where the back arrow returns.
const std::vector<std::pair<std::string, std::vector<std::string>>> kBack{
    {"WALL_FRONT", {"DESK", "EPASS", "EPASSOPEN", "YUKAE", "YUKAEURA"}},
    {"WALL_RIGHT", {"KAKEZIKUSP", "HUSUMA", "HUSUMAOPEN"}},
    {"WALL_BACK", {"TIGAI", "MARUDESK"}},
    {"WALL_LEFT", {"CANDLE", "NIWA", "KAMITANA", "KOKESI"}},
    {"DESK", {"SYUZI", "SUSIPASS", "SUSIPASSOPEN"}},
    {"SYUZI", {"SYUZI1", "SYUZI2", "SYUZI3"}},
    {"TIGAI", {"HANAHUDA", "SENSUPASS", "SENSUPASSOPEN", "KOKESIPASS", "KOKESIPASSOPEN"}},
    {"HANAHUDA", {"HANAHUDA1", "HANAHUDA2", "HANAHUDA3", "HANAHUDABACK"}},
    {"KAKEZIKUSP",
     {"SYUZIPASS", "SYUZIPASSOPEN", "MAKIMONO", "KAKEZIKU", "KAKEZIKUOPEN", "SENRYOU", "SENRYOUOPEN"}},
    {"SYUZIPASS", {"SYUZIPASSUP"}},
    {"EPASSOPEN", {"KENPASS", "KENPASSOPEN"}},
    {"SENSUPASS", {"SENSUPASSUP"}},
    {"KENPASS", {"KENPASSUP"}},
    {"HUSUMA", {"HUSUMAUP"}},
    {"HUSUMAOPEN",
     {"ZABUTON1", "ZABUTON2", "ZABUTON3", "ZABUTON4", "ZABUTON5", "TURUPASS", "TURUPASSOPEN", "SENRYOPASS",
      "SENRYOPASSOPEN", "ZABUTONURA"}},
    {"MAKIMONO", {"MAKIMONOOPEN"}},
    {"MARUDESK", {"TURU", "ZABUTONPASS", "ZABUTONPASSOPEN"}},
    {"TURUPASS", {"TURUPASSUP"}},
    {"SENRYOU", {"SENRYOUUP"}},
    {"ZABUTONPASS", {"ZABUTONPASSUP"}},
    {"SENRYOPASS", {"SENRYOPASSUP"}},
    {"SUSIPASS", {"SUSIPASSUP"}},
    {"YUKAEURA", {"YUKAENEZI", "YUKAEUP"}},
    {"NIWA", {"NIWA1", "NIWA2", "HUNE"}},
    {"NIWA1", {"SOTODESK", "MARUTANA", "MARUTANAOPEN", "TYOTIN", "ISUHAKO", "ISUHAKOOPEN"}},
    {"NIWA2", {"TOUROU", "TAKE", "SAIDAN", "SOTOTIGAI"}},
    {"TOUROU", {"TOUROU1", "TOUROU2", "TOUROU3", "TOUROU4"}},
    {"SOTODESK", {"TOUROUPASS", "TOUROUPASSOPEN", "SAKAZUKIPASS", "SAKAZUKIPASSOPEN"}},
    {"TOUROUPASS", {"TOUROUPASSUP"}},
    {"TAKE", {"TAKEUP"}},
    {"TAKEUP", {"TAKEUP2"}},
    {"MARUTANA", {"MARUTANAUP"}},
    {"MARUTANAOPEN", {"ZENI", "TYOTINPASS", "TYOTINPASSOPEN"}},
    {"KAMITANA", {"MARK", "ZENIPASS", "ZENIPASSOPEN"}},
    {"ZENIPASS", {"ZENIPASSUP"}},
    {"TYOTINPASS", {"TYOTINPASSUP"}},
    {"SAIDAN", {"HOKORAUP1", "HOKORAUP2", "HOKORAUP3"}},
    {"SOTOTIGAI", {"PHOTO", "TUKIPASS", "TUKIPASSOPEN", "DENKIPASS", "DENKIPASSOPEN"}},
    {"TUKIPASS", {"TUKIPASSUP"}},
    {"ZABUTONURA", {"ZABUTONURAUP", "ZABUTONURAUPOPEN"}},
    {"HUNE", {"HUNEUP", "HUNEUP1", "HUNEUP2", "HUNEUP3", "MUKOU"}},
    {"MUKOU", {"DENKI", "LASTPASS"}},
    {"DENKIPASS", {"DENKIPASSUP"}},
};

// Turns the grouped table into a map from each view to its parent, then presses back once on every
// cell of the atlas. Views that are not in the map, such as the walls, must stay put, yet buttonNo
// must still drop to 0 on them.
TEST_F(Room, BackFollowsTheBackMapOnEveryCellAndAlwaysClearsTheSignal) {
    std::map<std::string, std::string> back;
    // emplace reports false when a view is already a key, so a view listed under two parents stops
    // the test and is named, instead of silently keeping the first parent.
    for (auto& [to, froms] : kBack)
        for (auto& f : froms) ASSERT_TRUE(back.emplace(f, to).second) << f;
    // Pins the size of the table, so that a row lost or added by accident is noticed. The loop
    // below could miss that, because a view without an entry is simply expected to stay.
    ASSERT_EQ(back.size(), 115u);
    for (const atlas::Cell& c : atlas::kCells) {
        std::string view(c.name);
        auto b = back.find(view);
        go(view);
        bp->buttonNo = 5;
        // Starts at 2 so that both outcomes show: the four HUNEUP views must reset it to 0 on the
        // way back, and every other view must leave the 2 alone.
        mm->hune_In = 2;
        run("PushButtonBack");
        std::string want = b == back.end() ? view : b->second;
        EXPECT_EQ(mm->wallNo, want) << view;
        EXPECT_EQ(move_pos(), cell_pos(want)) << view;
        EXPECT_EQ(bp->buttonNo, 0) << view;
        bool hune_up = view == "HUNEUP" || view == "HUNEUP1" || view == "HUNEUP2" || view == "HUNEUP3";
        EXPECT_EQ(mm->hune_In, hune_up ? 0 : 2) << view;
    }
    // Five steps back from the innermost bamboo close-up reach the left wall.
    go("TAKEUP2");
    // Records the view after each press without calling go() again, so the parents have to chain:
    // TAKEUP2 is under TAKEUP, that under TAKE, then NIWA2, NIWA and WALL_LEFT. A mismatch prints
    // the whole route.
    std::vector<std::string> walk;
    for (int i = 0; i < 5; ++i) {
        run("PushButtonBack");
        walk.push_back(mm->wallNo);
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"TAKEUP", "TAKE", "NIWA2", "NIWA", "WALL_LEFT"}));
}

// One case of the hotspot table: the state before, the view and sounds expected after.
struct HotCase {
    // Name of the operation as run() takes it. It is also the key for the completeness check at
    // the end of the hotspot test, so it must match the declared name letter for letter.
    const char* op;
    std::function<void(MoveManager&, ItemManager&)> given;  // nullptr: the fresh state
    const char* view;                                       // nullptr: the view stays
    // Compared as a whole and in order, so leaving it empty states that the operation plays
    // nothing, not that sounds are ignored.
    std::vector<std::string> sounds = {};
    // Sees the MoveManager but not the ItemManager, so a case can check flags such as hune_In or
    // huneOk_In here, but no item state.
    std::function<bool(const MoveManager&)> also = nullptr;  // further effect, checked after
};

// Sets the flag that closes off many of the room's hotspots: ADesk leads to DESK from the fresh
// state but leaves the view alone once topen[9] is 1. AANiwa works the other way round and does
// something only with the flag set.
void t9(MoveManager& m, ItemManager&) {
    m.topen[9] = 1;
}
// The index is a template argument so that each open_lock<N> is a plain function with the
// signature the given field expects, and can be named directly in the table. open_lock<4>, for
// example, sets topen[4] and sends AKenpass to KENPASSOPEN instead of KENPASS.
template <int Lock>
void open_lock(MoveManager& m, ItemManager&) {
    m.topen[Lock] = 1;
}
// Builds a setup step that sets item_Flame_Set to s and, unless item is 0, haveItem[item] to have.
// The numbers are captured by value because the returned function runs long after this call has
// ended. slot_with(1, 21, 0) therefore gives the right slot without the item, and slot_with(8, 0)
// touches the slot alone.
auto slot_with(int s, int item, int have = 1) {
    return [=](MoveManager&, ItemManager& i) {
        i.item_Flame_Set = s;
        if (item) i.haveItem[item] = have;
    };
}

// Rows for one operation must stand next to each other, and the operations must follow the
// manager's declaration order, because the test builds its list of covered names from this
// sequence. Each row starts from the reset state, so a row never relies on the one above it. Where
// a hotspot has a condition, rows on both sides of it show that it matters.
const std::vector<HotCase> kHotCases{
    {"ADesk", nullptr, "DESK"},
    {"ADesk", t9, nullptr},
    {"ASyuzi", nullptr, "SYUZI"},
    {"ATigai", nullptr, "TIGAI"},
    {"AHanahuda", nullptr, "HANAHUDA"},
    {"AHanahuda1", nullptr, "HANAHUDA1"},
    {"AHanahuda2", nullptr, "HANAHUDA2"},
    {"AHanahuda3", nullptr, "HANAHUDA3"},
    {"ASyuzi1", nullptr, "SYUZI1"},
    {"ASyuzi2", nullptr, "SYUZI2"},
    {"ASyuzi3", nullptr, "SYUZI3"},
    {"AKakezikusp", nullptr, "KAKEZIKUSP"},
    {"AKakezikusp", t9, nullptr},
    {"ASyuzipass", nullptr, "SYUZIPASS"},
    {"ASyuzipass", open_lock<1>, "SYUZIPASSOPEN"},
    {"ASyuzipass", [](MoveManager& m, ItemManager&) { m.topen[1] = m.topen[9] = 1; }, nullptr},
    {"ASyuzipassup", nullptr, "SYUZIPASSUP"},
    {"AEpass", nullptr, "EPASS"},
    {"AEpass", t9, nullptr},
    {"AEpassopen", nullptr, "EPASSOPEN"},
    {"AEpassopen", t9, nullptr},
    {"ASensupass", nullptr, "SENSUPASS"},
    {"ASensupass", open_lock<3>, "SENSUPASSOPEN"},
    {"ASensupass", t9, nullptr},
    {"ASensupassup", nullptr, "SENSUPASSUP"},
    {"AKenpass", nullptr, "KENPASS"},
    {"AKenpass", open_lock<4>, "KENPASSOPEN"},
    {"AKenpass", t9, nullptr},
    {"AKenpassup", nullptr, "KENPASSUP"},
    {"AHusuma", nullptr, "HUSUMA"},
    {"AHusumaup", nullptr, "HUSUMAUP"},
    {"AHusumaup", [](MoveManager&, ItemManager& i) { i.nezi_In = 1; }, "HUSUMAOPEN", {"husuma"}},
    {"AMakimono", nullptr, "MAKIMONO"},
    {"AMakimono", t9, nullptr},
    {"AZabuton", nullptr, "ZABUTON"},
    {"AZabuton1", nullptr, "ZABUTON1"},
    {"AZabuton2", nullptr, "ZABUTON2"},
    {"AZabuton3", nullptr, "ZABUTON3"},
    {"AZabuton4", nullptr, "ZABUTON4"},
    {"AZabuton5", nullptr, "ZABUTON5"},
    {"AAMarudesk", nullptr, "MARUDESK"},
    {"AAMarudesk", t9, nullptr},
    {"AATuru", nullptr, "TURU"},
    {"AATurupass", nullptr, "TURUPASS"},
    {"AATurupass", open_lock<5>, "TURUPASSOPEN"},
    {"AATurupass", t9, nullptr},
    {"AATurupassup", nullptr, "TURUPASSUP"},
    {"AAKakeziku", nullptr, "KAKEZIKU"},
    {"AAKakezikuopen", nullptr, "KAKEZIKUOPEN"},
    {"AASenryou", nullptr, "SENRYOU"},
    {"AASenryouopen", nullptr, "SENRYOUUP"},
    {"AASenryouopen", [](MoveManager&, ItemManager& i) { i.fire_In = 1; }, "SENRYOUOPEN"},
    {"AAZabutonpass", nullptr, "ZABUTONPASS"},
    {"AAZabutonpass", open_lock<6>, "ZABUTONPASSOPEN"},
    {"AAZabutonpassup", nullptr, "ZABUTONPASSUP"},
    {"AASenryopass", nullptr, "SENRYOPASS"},
    {"AASenryopass", open_lock<7>, "SENRYOPASSOPEN"},
    {"AASenryopassup", nullptr, "SENRYOPASSUP"},
    {"AASusipass", nullptr, "SUSIPASS"},
    {"AASusipass", open_lock<8>, "SUSIPASSOPEN"},
    {"AASusipassup", nullptr, "SUSIPASSUP"},
    {"AACandle", nullptr, "CANDLE"},
    {"AAYukae", nullptr, "YUKAE"},
    {"AAYukae", t9, nullptr},
    {"AAYukaeura", nullptr, "YUKAEURA"},
    {"AAYukaenezi", nullptr, "YUKAENEZI"},
    {"AAYukaeup", nullptr, "YUKAEUP"},
    {"AANiwa", nullptr, nullptr},
    // the garden door fades; the view changes only at the chain's midpoint
    {"AANiwa", t9, nullptr, {"husuma"}, [](const MoveManager& m) { return m.NoBack_In == 1; }},
    {"AANiwa1", nullptr, "NIWA1"},
    {"AANiwa2", nullptr, "NIWA2"},
    {"AAATourou", nullptr, "TOUROU"},
    {"AAATourou1", nullptr, "TOUROU1"},
    {"AAATourou2", nullptr, "TOUROU2"},
    {"AAATourou3", nullptr, "TOUROU3"},
    {"AAATourou4", nullptr, "TOUROU4"},
    {"AAASotodesj", nullptr, "SOTODESK"},
    {"AATouroupass", nullptr, "TOUROUPASS"},
    {"AATouroupass", open_lock<10>, "TOUROUPASSOPEN"},
    {"AATouroupassup", nullptr, "TOUROUPASSUP"},
    {"AAATake", nullptr, "TAKE"},
    {"AAATakeup", nullptr, "TAKEUP"},
    {"AAATakeup2", nullptr, "TAKEUP2"},
    {"AASakazukipass", nullptr, "SAKAZUKIPASS"},
    {"AASakazukipass", open_lock<11>, "SAKAZUKIPASSOPEN"},
    {"AAAMarutana", nullptr, "MARUTANA"},
    {"AAAMarutanaup", [](MoveManager&, ItemManager& i) { i.totte_In = 1; }, "MARUTANAUP"},
    {"AAAMarutanaup", [](MoveManager&, ItemManager& i) { i.totte2_In = 1; }, "MARUTANAUP"},
    {"AAAMarutanaup",
     [](MoveManager&, ItemManager& i) { i.totte_In = i.totte2_In = 1; },
     "MARUTANAOPEN",
     {"open"}},
    {"AAAKamitana", nullptr, "KAMITANA"},
    {"AAAMark", nullptr, "MARK"},
    {"AAAZenipass", nullptr, "ZENIPASS"},
    {"AAAZenipass", open_lock<12>, "ZENIPASSOPEN"},
    {"AAAZenipassup", nullptr, "ZENIPASSUP"},
    {"AAAZeni", nullptr, "ZENI"},
    {"AAATyotin", nullptr, "TYOTIN"},
    {"AAATyotinpass", nullptr, "TYOTINPASS"},
    {"AAATyotinpass", open_lock<13>, "TYOTINPASSOPEN"},
    {"AAATyotinpassup", nullptr, "TYOTINPASSUP"},
    {"AAASaidan", nullptr, "SAIDAN"},
    {"AAASototigai", nullptr, "SOTOTIGAI"},
    {"AAAPhoto", nullptr, "PHOTO"},
    {"AAATukipass", nullptr, "TUKIPASS"},
    {"AAATukipass", open_lock<14>, "TUKIPASSOPEN"},
    {"AAATukipassup", nullptr, "TUKIPASSUP"},
    {"AAAIsuhako", nullptr, "ISUHAKO"},
    {"AAAIsuhakoopen", nullptr, "ISUHAKOOPEN"},
    {"AAAIsuhakoopen", slot_with(8, 0), nullptr},
    {"AAAIsuhakoopen", slot_with(7, 0), "ISUHAKOOPEN"},
    {"AAAHanahudaback", nullptr, nullptr},
    {"AAAHanahudaback", [](MoveManager&, ItemManager& i) { i.yogore_In = 1; }, "HANAHUDABACK"},
    {"AAAZabutonura", nullptr, "ZABUTONURA"},
    {"AAAZabutonuraup", nullptr, "ZABUTONURAUP"},
    {"AAAZabutonuraupopen", nullptr, "ZABUTONURAUPOPEN"},
    {"AAAHune", nullptr, "HUNE"},
    {"AAAHuneup", nullptr, "HUNEUP"},
    {"AAAHuneup", slot_with(1, 11), nullptr},
    {"AAAHuneup",
     [](MoveManager& m, ItemManager& i) {
         // Calls the setup step straight away to reuse the state of the row above, which holds the
         // view, and then adds water_In. The two rows thus differ in one flag, and that flag alone
         // makes AAAHuneup lead to HUNEUP.
         slot_with(1, 11)(m, i);
         i.water_In = 1;
     },
     "HUNEUP"},
    {"AAAHuneup1", slot_with(1, 21), "HUNEUP1", {}, [](const MoveManager& m) { return m.hune_In == 1; }},
    {"AAAHuneup1", slot_with(1, 21, 0), nullptr, {}, [](const MoveManager& m) { return m.hune_In == 0; }},
    {"AAAHuneup1", slot_with(2, 21), nullptr},
    {"AAAHuneup2", slot_with(10, 20), "HUNEUP2", {}, [](const MoveManager& m) { return m.hune_In == 2; }},
    {"AAAHuneup2", slot_with(10, 20, 0), nullptr, {}, [](const MoveManager& m) { return m.hune_In == 0; }},
    {"AAAHuneup3",
     slot_with(8, 18),
     "HUNEUP3",
     {"hanmo"},
     [](const MoveManager& m) { return m.huneOk_In == 1; }},
    {"AAAHuneup3", slot_with(9, 18), nullptr, {}, [](const MoveManager& m) { return m.huneOk_In == 0; }},
    {"AAAKogi", nullptr, nullptr, {"kogu"}, [](const MoveManager& m) { return m.NoBack_In == 1; }},
    {"AAAMakimonoopen", nullptr, "MAKIMONOOPEN"},
    {"AAAKokesipass", nullptr, "KOKESIPASS"},
    {"AAAKokesipass", open_lock<15>, "KOKESIPASSOPEN"},
    {"AAADenki", nullptr, "DENKI"},
    {"AAADenkipass", nullptr, "DENKIPASS"},
    {"AAADenkipass", open_lock<16>, "DENKIPASSOPEN"},
    {"AAADenkipassup", nullptr, "DENKIPASSUP"},
    {"AAALastPass", nullptr, "LASTPASS"},
    {"AAAkokesi", nullptr, "KOKESI"},
    {"AAAkokesi", slot_with(9, 19), nullptr},
    {"AAAkokesi", slot_with(4, 19), "KOKESI"},
    {"AAAHokoraup1", nullptr, "HOKORAUP1"},
    {"AAAHokoraup2", nullptr, "HOKORAUP2"},
    {"AAAHokoraup3", nullptr, "HOKORAUP3"},
};

// Runs each row from the same starting state and compares view, position, sounds and any further
// effect. It then checks the table itself against the manager's declared operations, so a new
// hotspot without a row fails here.
TEST_F(Room, EveryHotspotActsOnlyWhenItsConditionHolds) {
    std::vector<std::string> seen;
    for (const HotCase& c : kHotCases) {
        SCOPED_TRACE(c.op);
        // All() clears topen and some of the flags but leaves others, hune_In among them, as they
        // were. The fields set by hand below would otherwise leak from one row into the next.
        mm->All();
        im->All();
        im->item_Flame_Set = 0;
        mm->hune_In = 0;
        mm->NoBack_In = 0;
        // No row leads to WALL_BACK, so finding the room there afterwards means that the hotspot
        // did not move it.
        go("WALL_BACK");
        if (c.given) c.given(*mm, *im);
        // Cleared after the setup and right before the run, so that the list holds only what the
        // operation itself plays.
        g.audio.played.clear();
        run(c.op);
        std::string want = c.view ? c.view : "WALL_BACK";
        EXPECT_EQ(mm->wallNo, want);
        EXPECT_EQ(move_pos(), cell_pos(want));
        std::vector<std::string> sounds;
        for (const Clip* clip : g.audio.played) sounds.push_back(clip->name);
        EXPECT_EQ(sounds, c.sounds);
        if (c.also) {
            EXPECT_TRUE(c.also(*mm));
        }
        // Adds a name once for a run of neighbouring rows: the three ASyuzipass rows give one
        // entry. If the same operation came back later in the table, it would be added twice and
        // the comparison below would fail.
        if (seen.empty() || seen.back() != c.op) seen.push_back(c.op);
        // Without this, the view change at the midpoint of AANiwa's fade could land in the next
        // row and be taken for that row's result.
        g.frames(40);  // let a fade started by a case run out
    }
    // Every hotspot of the manager is in the table, in declaration order.
    std::vector<std::string> declared;
    // Picks the hotspots out of all operations by name: those that start with A, less the ones
    // that do other work. rfind(text, 0) == 0 is a test for a prefix, since the search may match
    // only at position 0. A new operation starting with A that is not a hotspot has to be excluded
    // here.
    for (const OpInfo& op : mm->type().ops) {
        std::string n = op.name;
        bool hot = n.rfind("A", 0) == 0 && n != "AButton_Move" && n != "AAABack2" && n != "All" &&
                   n.rfind("AButton_Pass_Open", 0) != 0 && n.rfind("AAAFADE", 0) != 0 &&
                   n.rfind("AAPush", 0) != 0 && n != "AApushButton_Door" && n != "AABgmOnOff";
        if (hot) declared.push_back(n);
    }
    // Compares order as well as content, so a missing, misspelt or misplaced row shows up.
    EXPECT_EQ(declared, seen);
}

// Pins down what All() resets and what it must keep: topen 1 to 25, huneOk_In and kakure_In go to
// 0, while hune_In, BGM_In and the current view stay. Everything is set to 1 first so that a reset
// can be seen.
TEST_F(Room, FurtherOperationsOfTheManager) {
    go("HUSUMA");
    for (int i = 1; i <= 25; ++i) mm->topen[i] = 1;
    mm->huneOk_In = mm->kakure_In = mm->hune_In = mm->BGM_In = 1;
    run("All");
    for (int i = 1; i <= 25; ++i) EXPECT_EQ(mm->topen[i], 0) << i;
    EXPECT_EQ(mm->huneOk_In, 0);
    EXPECT_EQ(mm->kakure_In, 0);
    EXPECT_EQ(mm->hune_In, 1);
    EXPECT_EQ(mm->BGM_In, 1);
    EXPECT_EQ(mm->wallNo, "HUSUMA");
    // Only the flag is expected to change at once; the view must still be HUSUMA after the call.
    run("AAABack2");
    EXPECT_EQ(mm->Back2_In, 1);
    EXPECT_EQ(mm->wallNo, "HUSUMA");
}

// The bar slides to x -500 on close-ups: the turn arrows are on screen only on a wall view, the
// back arrow only on a close-up, and a control slid off the canvas takes no tap.
TEST_F(Room, ArrowsAreTappableOnlyWhereTheyShow) {
    struct Case {
        const char* view;
        bool turns, back;
    };
    for (Case c : {Case{"WALL_FRONT", true, false}, Case{"NWALL_BACK", true, false},
                   Case{"DESK", false, true}, Case{"NIWA", false, true}}) {
        go(c.view);
        // Lets a frame pass after the change of view before the controls' centres are read.
        g.frames(1);
        for (const char* name : {"TurnLeft", "TurnRight", "BackArrow"}) {
            SceneObject* o = g.engine->find(name);
            ASSERT_TRUE(o) << name;
            Vec3 p = g.engine->control_centre(*o);
            // One table row covers all three controls: the two turn arrows share the turns flag,
            // and BackArrow has its own.
            bool want = std::string(name) == "BackArrow" ? c.back : c.turns;
            // Taps at the control's own centre, wherever the bar has carried it, and expects that
            // very object back only when it should show. The check below confirms the reason: the
            // canvas is 720 units wide with x = 0 in the middle, so a centre is on it only between
            // -360 and 360.
            EXPECT_EQ(g.engine->hit_test(p.x, p.y) == o, want) << c.view << " " << name;
            EXPECT_EQ(p.x > -360 && p.x < 360, want) << c.view << " " << name;
        }
    }
}

}  // namespace
}  // namespace tatami
