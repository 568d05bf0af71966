// The inventory's per-frame redraw: selection frame, covers, slot pictures, items in the views,
// objects shown from the object flags and the doll stands, each checked on the frame after a change.
#include <functional>
#include <set>
#include <vector>

#include "inventory/inventory_support.h"

namespace tatami {
namespace {

using test::InventoryScene;
using Setup = std::function<void(InventoryScene&)>;

// The cover belongs to the slot, not to the item: k runs from 1 to 10, and Item7_Kesi covers item
// 7, 17 or 27, whichever the slot shows.
std::string kesi(int k) {
    return "Item" + std::to_string(k) + "_Kesi";
}
// Items are numbered 1 to 30, and slot k holds k, k + 10 and k + 20, so slot 4's flags are
// haveItem4, haveItem14 and haveItem24.
std::string have(int n) {
    return "haveItem" + std::to_string(n);
}

// Stage 1: item k found; 2: items k and k + 10; 3: all three.
void reach_stage(InventoryScene& s, int k, int stage) {
    // Earlier items are raised along with the later one, as in play: slot 3 at stage 2 sets
    // haveItem3 and haveItem13.
    for (int i = 0; i < stage; ++i) s.field(have(k + 10 * i)) = 1;
}

// The names are captured by value because the setup is stored in tables and runs long after this
// call has returned. Each flag becomes exactly 1, the value the redraw counts as raised.
Setup flags(std::vector<std::string> names) {
    return [names](InventoryScene& s) {
        for (auto& n : names) s.field(n) = 1;
    };
}
// The lock number indexes topen directly, with no shift to zero.
Setup lock(int n) {
    return [n](InventoryScene& s) { s.moves->topen[n] = 1; };
}
// The stand is a zero-based index while the case texts count stands from one, so doll(1, 1) is
// doll 1 on stand 2. The value v is the doll's number, and 0 is an empty stand.
Setup doll(int stand, int v) {
    return [stand, v](InventoryScene& s) { s.items->Kokesi_In[stand] = v; };
}
// The value counts the oars at the boat: 1 is the first oar alone, 2 is the second as well, 0 is
// none.
Setup hune(int v) {
    return [v](InventoryScene& s) { s.moves->hune_In = v; };
}
// This is a field of its own beside hune_In, so the cases can cover both oars (items 21 and 20)
// through it while hune_In stays 0.
Setup boat_ready = [](InventoryScene& s) { s.moves->huneOk_In = 1; };
// Runs a and then b on the same scene, so b wins if both write one field. Both are copied into the
// result, which may outlive the arguments.
Setup both(Setup a, Setup b) {
    return [a, b](InventoryScene& s) {
        a(s);
        b(s);
    };
}
// Every flag, lock and stand that could cover anything.
Setup everything = [](InventoryScene& s) {
    // The flags come from the type's own field list, so an Int field added later with a name
    // ending in _In joins the "never" cases by itself. NoBack_In is deliberately left as it is.
    for (const FieldInfo& f : s.items->type().fields)
        if (f.kind == FieldKind::Int && f.name.ends_with("_In") && f.name != "NoBack_In") s.field(f.name) = 1;
    // Locks, boat and stands are set by hand, since the loop above reaches only single Int fields
    // whose names end in _In.
    for (int i = 1; i <= 25; ++i) s.moves->topen[i] = 1;
    s.moves->huneOk_In = 1;
    s.moves->hune_In = 2;
    for (int i = 0; i < 3; ++i) s.items->Kokesi_In[i] = i + 1;
};

// One row: bring the slot to the stage, draw, apply make, draw again, and the slot's cover must
// equal covered. The item in question is slot + 10 * (stage - 1), so slot 8 at stage 2 is item 18.
struct CoverCase {
    int slot, stage;
    const char* what;
    Setup make;
    bool covered;
};
// The rows copy boat_ready and everything, which must therefore stay defined above the table:
// objects in one source file are initialised in order, and a row copying a later one would hold an
// empty function that throws when called. The rows with false pin the near misses, such as one
// screw of two or only the first oar.
const CoverCase kCoverCases[] = {
    {1, 1, "bamboo cut", flags({"take_In"}), true},
    {1, 2, "lock 11 open", lock(11), true},
    {1, 3, "first oar at the boat", hune(1), true},
    {1, 3, "boat ready", boat_ready, true},
    {2, 1, "lock 3 open", lock(3), true},
    {2, 2, "key used", flags({"key_In"}), true},
    {2, 3, "first panel in", flags({"panel1_In"}), true},
    {3, 1, "doll 1 on stand 2", doll(1, 1), true},
    {3, 1, "lock 15 open", lock(15), true},
    {3, 1, "doll 2 is another slot's", doll(0, 2), false},
    {3, 2, "second handle on", flags({"totte2_In"}), true},
    {3, 3, "second panel in", flags({"panel2_In"}), true},
    {4, 1, "doll 2 on stand 3", doll(2, 2), true},
    {4, 1, "lock 15 open", lock(15), true},
    {4, 2, "dirt wiped", flags({"yogore_In"}), true},
    {4, 3, "never", everything, false},
    {5, 1, "doll 3 on stand 1", doll(0, 3), true},
    {5, 2, "first altar", flags({"saidan1_In"}), true},
    {5, 3, "never", everything, false},
    {6, 1, "both screws", flags({"nezi_In", "nezi2_In"}), true},
    {6, 1, "one screw", flags({"nezi_In"}), false},
    {6, 2, "second altar", flags({"saidan2_In"}), true},
    {6, 3, "never", everything, false},
    {7, 1, "lock 9 open", lock(9), true},
    {7, 2, "third ball", flags({"tama3_In"}), true},
    {7, 3, "never", everything, false},
    {8, 1, "first ball", flags({"tama_In"}), true},
    {8, 2, "both nails and the boat ready", both(flags({"kugi1_In", "kugi2_In"}), boat_ready), true},
    {8, 2, "both nails, boat not ready", flags({"kugi1_In", "kugi2_In"}), false},
    {8, 3, "never", everything, false},
    {9, 1, "second ball", flags({"tama2_In"}), true},
    {9, 2, "chair placed", flags({"isu_In"}), true},
    {9, 3, "never", everything, false},
    {10, 1, "first handle on", flags({"totte_In"}), true},
    {10, 2, "second oar at the boat", hune(2), true},
    {10, 2, "only the first oar", hune(1), false},
    {10, 2, "boat ready", boat_ready, true},
    {10, 3, "never", everything, false},
};

// The slot's earlier item, held under a later one: drawn as a mark in the slot's corner exactly
// while it is not used up, that is while it would not be covered were it the item shown.
std::string mark(int n) {
    // Shifting by one before the remainder keeps the tens in slot 10 instead of slot 0: item 20
    // gives 19 % 10 + 1 = 10, and item 11 gives 1.
    int k = (n - 1) % 10 + 1;
    return "Slot" + std::to_string(k) + "_Holds_Item" + std::to_string(n);
}

// Reuses the cover table for a second rule: whatever would cover an item while the slot shows it
// must remove its mark while a later item hides it. A change to a row therefore changes what both
// tests expect.
TEST(InventoryBar, EveryItemHeldUnderALaterOneIsMarkedUntilUsedUp) {
    for (const CoverCase& c : kCoverCases) {
        if (c.stage == 3) continue;  // nothing comes after the third item
        int n = c.slot + 10 * (c.stage - 1);
        // Steps of ten stay in the same slot: item 2 is tried under 12 and under 22, item 12 only
        // under 22. Item 22 without item 12 shows that the mark does not depend on the item in
        // between.
        for (int later = n + 10; later <= 30; later += 10) {
            SCOPED_TRACE("item " + std::to_string(n) + " under item " + std::to_string(later) + ": " +
                         c.what);
            // Each pair needs a new scene, because the setups only raise state and nothing lowers
            // it again.
            InventoryScene s;
            reach_stage(s, c.slot, c.stage);
            s.frame();
            EXPECT_FALSE(s.shown(mark(n)));  // the slot shows it itself
            s.field(have(later)) = 1;
            s.frame();
            EXPECT_TRUE(s.shown(mark(n)));
            // Entry 0 of a slot's pictures is the empty one, so the stage is also the index of the
            // item's own picture: item 12 is item[2][2].
            EXPECT_EQ(s.picture(mark(n)), s.items->item[c.slot][static_cast<std::size_t>(c.stage)]);
            c.make(s);
            s.frame();
            // The expectation is the reverse of the cover's: used up means no mark, and a row that
            // does not cover leaves the mark in place.
            EXPECT_EQ(s.shown(mark(n)), !c.covered);
        }
    }
    // A later item alone marks nothing: the slot's earlier items were never found.
    InventoryScene s;
    // Item 21 is raised without items 1 and 11, so the slot has a later item but nothing held
    // beneath it.
    s.field(have(21)) = 1;
    s.frame();
    EXPECT_FALSE(s.shown(mark(1)));
    EXPECT_FALSE(s.shown(mark(11)));
}

// Checks three frames in turn: uncovered with only the items found, then as the row says, then
// uncovered again once the slot moves on to its next item.
TEST(InventoryBar, CoverOfEverySlotAtEveryStage) {
    for (const CoverCase& c : kCoverCases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " stage " + std::to_string(c.stage) + ": " + c.what);
        InventoryScene s;
        reach_stage(s, c.slot, c.stage);
        s.frame();
        // Finding items must not cover the slot by itself; otherwise the check after make would
        // prove nothing about the setup.
        EXPECT_FALSE(s.shown(kesi(c.slot)));
        c.make(s);
        s.frame();
        EXPECT_EQ(s.shown(kesi(c.slot)), c.covered);
        // Stage 3 has no next item, and an uncovered row has no cover to take away. For slot 2 at
        // stage 1 the next item is 2 + 10 * 1 = 12.
        if (c.covered && c.stage < 3) {  // the slot's next item takes the cover away
            s.field(have(c.slot + 10 * c.stage)) = 1;
            s.frame();
            EXPECT_FALSE(s.shown(kesi(c.slot)));
        }
    }
}

TEST(InventoryBar, CoverIgnoresTheSlotsOwnFirstItemAndFallsBackWithTheStands) {
    InventoryScene s;
    s.moves->topen[9] = 1;  // item 7 not even found: no term tests it
    // Doll 2 stands on stand 2 here, while the table puts it on stand 3.
    s.items->Kokesi_In[1] = 2;
    s.moves->hune_In = 1;
    // Puts slot 1 at its third item, the stage at which the table has the first oar cover it.
    s.field("haveItem21") = 1;
    s.frame();
    EXPECT_TRUE(s.shown(kesi(7)));
    EXPECT_TRUE(s.shown(kesi(4)));
    EXPECT_TRUE(s.shown(kesi(1)));
    // The cover is worked out from the present state and is not latched, so undoing its cause must
    // uncover the slot on the next frame.
    s.items->Kokesi_In[1] = 0;  // the doll taken off, the player backed out of the boat
    s.moves->hune_In = 0;
    s.frame();
    EXPECT_FALSE(s.shown(kesi(4)));
    EXPECT_FALSE(s.shown(kesi(1)));
}

// The three flags are the slot's items in order, and entry indexes the slot's pictures, with 0 the
// empty one. The highest raised flag wins even over a gap: {0, 1, 0} shows entry 2. A first flag
// of 2 is neither absent nor found, so no picture is chosen.
TEST(InventoryBar, SlotShowsItsHighestFoundItem) {
    struct Case {
        int i1, i2, i3, entry;  // -1: no pass applies, the picture stays
    };
    const Case cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 2}, {1, 1, 0, 2},
                          {0, 0, 1, 3}, {1, 0, 1, 3}, {1, 1, 1, 3}, {2, 0, 0, -1}};
    // One scene serves all the cases, which is why each begins by putting the slot's three flags
    // back to a known state.
    InventoryScene s;
    for (int k = 1; k <= 10; ++k) {
        for (const Case& c : cases) {
            SCOPED_TRACE("slot " + std::to_string(k) + " flags " + std::to_string(c.i1) +
                         std::to_string(c.i2) + std::to_string(c.i3));
            // This frame draws entry 1, so the {0, 0, 0} case has to bring the empty picture back,
            // and the {2, 0, 0} case has a real picture to keep.
            s.field(have(k)) = 1;  // some picture other than the empty one first
            s.field(have(k + 10)) = s.field(have(k + 20)) = 0;
            s.frame();
            const Picture* before = s.picture("Item" + std::to_string(k) + "_Icon");
            s.field(have(k)) = c.i1;
            s.field(have(k + 10)) = c.i2;
            s.field(have(k + 20)) = c.i3;
            s.frame();
            const Picture* want = c.entry < 0 ? before : s.items->item[k][static_cast<std::size_t>(c.entry)];
            EXPECT_EQ(s.picture("Item" + std::to_string(k) + "_Icon"), want);
        }
    }
}

// Places 1 to 5 are one row at y -264 and 6 to 10 a second at y -339, with the same five x values;
// place 0 lies apart from both.
TEST(InventoryBar, SelectionFramePlaces) {
    struct Case {
        int set;
        float x, y;
    };
    const Case cases[] = {{0, 300, -252}, {1, -143, -264}, {2, -72, -264},  {3, 0, -264},
                          {4, 72, -264},  {5, 143, -264},  {6, -143, -339}, {7, -72, -339},
                          {8, 0, -339},   {9, 72, -339},   {10, 143, -339}};
    InventoryScene s;
    for (const Case& c : cases) {
        s.items->item_Flame_Set = c.set;
        s.frame();
        EXPECT_EQ(s.object("Item_Flame").pos, (Vec3{c.x, c.y, 0})) << "item_Flame_Set " << c.set;
    }
    // Relies on the table ending with place 10, whose position (143, -339) is the one the frame
    // must keep.
    for (int odd : {11, -1}) {  // no such place: the frame stays where it was
        s.items->item_Flame_Set = odd;
        s.frame();
        EXPECT_EQ(s.object("Item_Flame").pos, (Vec3{143, -339, 0}));
    }
}

TEST(InventoryBar, ItemsInTheViewsHideOnceFound) {
    InventoryScene s;
    for (int n = 1; n <= 30; ++n) EXPECT_TRUE(s.shown("Item" + std::to_string(n) + "_Ari")) << n;
    // These three items have a second object in the views, and both must go with the one flag.
    for (int n : {3, 11, 17}) {
        EXPECT_TRUE(s.shown("Item" + std::to_string(n) + "_Ari2"));
        s.field(have(n)) = 1;
        s.frame();
        EXPECT_FALSE(s.shown("Item" + std::to_string(n) + "_Ari"));
        EXPECT_FALSE(s.shown("Item" + std::to_string(n) + "_Ari2"));
    }
    // Alternating flags would show an item reading its neighbour's flag. Items 1 and 2, for
    // example, must come out hidden and shown.
    for (int n = 1; n <= 30; ++n) s.field(have(n)) = n % 2;
    s.frame();
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(s.shown("Item" + std::to_string(n) + "_Ari"), n % 2 == 0) << n;
    s.field(have(12)) = 2;  // only exactly 1 counts as found
    s.frame();
    EXPECT_TRUE(s.shown("Item12_Ari"));
}

// Each row lists the complete set of objects its flags may show, so an object that appears without
// being listed fails too.
TEST(InventoryBar, ObjectsShownFromTheObjectFlags) {
    struct Case {
        std::vector<std::string> raise;
        std::set<std::string> shown;
    };
    // Some objects need two flags: Panel3_Go comes with panel1_In and panel2_In together, while
    // panel3_In alone shows nothing. SaidanOk_Go likewise needs both altars. The last row holds
    // flags that show none of these objects.
    const std::vector<Case> cases = {
        {{}, {}},
        {{"rakugaki_In"}, {"Rakugaki_Go"}},
        {{"totte_In"}, {"Totte_Go", "TotteHiki_Go"}},
        {{"totte2_In"}, {"Totte2_Go", "Totte2Hiki_Go"}},
        {{"wine_In"}, {"Wine_Go", "WineHiki_Go"}},
        {{"penti_In"}, {"Penti_Go", "PentiHiki_Go"}},
        {{"fire_In"}, {"Fire_Go", "FireHiki_Go"}},
        {{"fire2_In"}, {"Fire2_Go", "Fire2Hiki_Go"}},
        {{"yogore_In"}, {"Yogore_Go", "YogoreHiki_Go", "YogoreHiki2_Go"}},
        {{"tama_In"}, {"Tama_Go", "TamaHiki_Go"}},
        {{"tama2_In"}, {"Tama2_Go", "Tama2Hiki_Go"}},
        {{"tama3_In"}, {"Tama3_Go", "Tama3Hiki_Go"}},
        {{"panel1_In"}, {"Panel1_Go", "Panel1Hiki_Go"}},
        {{"panel2_In"}, {"Panel2_Go", "Panel2Hiki_Go"}},
        {{"panel1_In", "panel2_In"},
         {"Panel1_Go", "Panel1Hiki_Go", "Panel2_Go", "Panel2Hiki_Go", "Panel3_Go", "Panel3Hiki_Go"}},
        {{"panel3_In"}, {}},
        {{"panel2_1_In"}, {"Panel2_1_Go", "Panel2_1Hiki_Go"}},
        {{"panel2_2_In"}, {"Panel2_2_Go", "Panel2_2Hiki_Go"}},
        {{"panel2_3_In"}, {"Panel2_3_Go", "Panel2_3Hiki_Go"}},
        {{"nezi_In"}, {"Nezi_Go", "NeziHiki_Go"}},
        {{"nezi2_In"}, {"Nezi2_Go", "Nezi2Hiki_Go"}},
        {{"take_In"}, {"Take_Go", "TakeHiki_Go", "TakeHiki2_Go"}},
        {{"saidan1_In"}, {"Saidan1_Go", "Saidan1Hiki_Go", "Saidan1Hiki2_Go", "Saidan1Hiki3_Go"}},
        {{"saidan2_In"}, {"Saidan2_Go", "Saidan2Hiki_Go", "Saidan2Hiki2_Go", "Saidan2Hiki3_Go"}},
        {{"saidan1_In", "saidan2_In"},
         {"Saidan1_Go", "Saidan1Hiki_Go", "Saidan1Hiki2_Go", "Saidan1Hiki3_Go", "Saidan2_Go",
          "Saidan2Hiki_Go", "Saidan2Hiki2_Go", "Saidan2Hiki3_Go", "SaidanOk_Go"}},
        {{"key_In"}, {"Key_Go"}},
        {{"kugi1_In"}, {"Kugi1_Go"}},
        {{"kugi2_In"}, {"Kugi2_Go", "Kugi2Hiki_Go"}},
        {{"isu_In"}, {"Isu_Go"}},
        {{"tanaopen_In", "tanaopen2_In", "key2_In", "candle_In", "water_In", "water2_In", "kami_In"}, {}},
    };
    for (const Case& c : cases) {
        std::string what;
        for (auto& r : c.raise) what += r + " ";
        SCOPED_TRACE("raised: " + what);
        InventoryScene s;
        for (auto& r : c.raise) s.field(r) = 1;
        s.frame();
        // Only names in kFlagObjects are looked at, so a new object must be in that list for its
        // row to test it.
        for (const char* name : ItemManager::kFlagObjects)
            EXPECT_EQ(s.shown(name), c.shown.count(name) == 1) << name;
        // The objects are showing when the flags go from 1 to 2, so this also proves that they are
        // hidden again.
        for (auto& r : c.raise) s.field(r) = 2;  // only exactly 1 counts
        s.frame();
        for (const char* name : ItemManager::kFlagObjects) EXPECT_FALSE(s.shown(name)) << name;
    }
}

// Kokesi_In counts stands from 0 and Kokesi_Sp from 1; the second index is the doll. With {3, 1,
// 2} the first stand holds doll 3 and shows Kokesi_Sp[1][3].
TEST(InventoryBar, DollStandsShowWhatStandsOnThem) {
    InventoryScene s;
    const char* stands[] = {"Kokesi_Stand1", "Kokesi_Stand2", "Kokesi_Stand3"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.picture(stands[i]), s.items->Kokesi_Sp[i + 1][0]);
    s.items->Kokesi_In = {3, 1, 2};
    s.frame();
    EXPECT_EQ(s.picture(stands[0]), s.items->Kokesi_Sp[1][3]);
    EXPECT_EQ(s.picture(stands[1]), s.items->Kokesi_Sp[2][1]);
    EXPECT_EQ(s.picture(stands[2]), s.items->Kokesi_Sp[3][2]);
    // The third stand goes to 0 in the same frame, so an odd value on one stand must not stop
    // another from being redrawn as empty.
    s.items->Kokesi_In = {7, -1, 0};  // an odd value leaves that stand's picture alone
    s.frame();
    EXPECT_EQ(s.picture(stands[0]), s.items->Kokesi_Sp[1][3]);
    EXPECT_EQ(s.picture(stands[1]), s.items->Kokesi_Sp[2][1]);
    EXPECT_EQ(s.picture(stands[2]), s.items->Kokesi_Sp[3][0]);
}

// Once the scene has settled the redraw is skipped while nothing it reads changed; a state changed
// behind its back (an operation, a replay's picture) is put back on the next frame, and a flag or
// lock changed alone, with nothing drawn moving, is redrawn on the next frame.
TEST(InventoryBar, SettledRedrawPutsBackWhatChangedBehindItsBack) {
    InventoryScene s;
    // Lets the scene settle first, so that the revision taken next stands still unless the redraw
    // itself changes something.
    s.game.frames(3);
    const std::uint64_t rev = s.game.engine->revision();
    s.frame();
    ASSERT_EQ(s.game.engine->revision(), rev) << "the settled scene changes nothing drawn";

    // The right pictures are kept before the objects are altered, then crossed over, so each
    // object holds a valid picture that is wrong for it.
    const Picture* empty = s.picture("Item1_Icon");
    const Picture* stand = s.picture("Kokesi_Stand1");
    // These calls change only the drawn objects. No flag, lock or stand moves, so a redraw that
    // watched its inputs alone would leave them wrong.
    s.object("Item5_Ari").set_shown(false);
    s.object("Item1_Kesi").set_shown(true);
    s.object("Item1_Icon").set_picture(stand);
    s.object("Kokesi_Stand1").set_picture(empty);
    s.frame();
    EXPECT_TRUE(s.shown("Item5_Ari"));
    EXPECT_FALSE(s.shown("Item1_Kesi"));
    EXPECT_EQ(s.picture("Item1_Icon"), empty);
    EXPECT_EQ(s.picture("Kokesi_Stand1"), stand);

    struct Case {
        const char* what;
        // The qualified name is needed inside a test body: googletest's Test class has a member
        // called Setup, which would be found first.
        tatami::Setup make;
        const char* object;
        bool shown;
    };
    // The cases run on one scene and their flags add up. The last two also raise the items that
    // put the slot at the stage where the lock or the oar covers it.
    const Case cases[] = {
        {"an item found", flags({"haveItem7"}), "Item7_Ari", false},
        {"an object flag", flags({"rakugaki_In"}), "Rakugaki_Go", true},
        {"a lock opened", both(flags({"haveItem2"}), lock(3)), "Item2_Kesi", true},
        {"the boat", both(flags({"haveItem1", "haveItem11", "haveItem21"}), hune(1)), "Item1_Kesi", true},
    };
    for (const Case& c : cases) {
        // Settles the scene again before each case, so the change has to wake a redraw that is
        // being skipped.
        s.game.frames(2);
        c.make(s);
        s.frame();
        EXPECT_EQ(s.shown(c.object), c.shown) << c.what;
    }
}

}  // namespace
}  // namespace tatami
