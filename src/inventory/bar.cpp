// The inventory's per-frame redraw: the selection frame, the covers over used-up items, the slot
// pictures, the items still lying in the views, the objects shown from the object flags and the
// three doll stands. Everything is recomputed from the flags whenever a flag it reads or anything
// drawn changed since its last pass (an operation or a replay giving a picture behind its back
// counts in the engine's revision, so the next frame puts it back); otherwise every state already
// is what the pass would set, and the frame compares a snapshot of the flags only.
// The frame only indexes constant tables and checked handles: no allocation, no string work.
#include <string_view>
#include <tuple>

#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "platform/scene/engine.h"

namespace tatami {
namespace {

using IM = ItemManager;
using Flag = std::int32_t IM::*;

void show(const ObjRef& r, bool on) {
    if (SceneObject* o = r.get()) o->set_shown(on);
}
void give_picture(const ObjRef& r, const Picture* p) {
    if (SceneObject* o = r.get()) o->set_picture(p);
}

// Where the selection frame stands for each value of item_Flame_Set: two rows of five slots,
// 1-5 above 6-10; with nothing selected it is parked right of the bar.
struct Place {
    float x, y;
};
constexpr Place kFramePlace[11] = {
    {300, -252},                                                    // 0: nothing selected
    {-143, -264}, {-72, -264}, {0, -264}, {72, -264}, {143, -264},  // slots 1-5
    {-143, -339}, {-72, -339}, {0, -339}, {72, -339}, {143, -339},  // slots 6-10
};

// When the item a slot shows is used up. Each slot has three stages (item k, k + 10, k + 20);
// the cover over the slot shows while the stage's condition holds.
enum class Used : std::uint8_t {
    Never,
    Flag,   // flag a = 1
    Flags,  // flags a and b = 1
    Lock,   // lock n open
    Doll,   // some stand holds doll n, or lock 15 (the doll lock) open
    Nails,  // both nails in and the boat made ready (kugi1_In, kugi2_In, huneOk_In)
    Boat1,  // the first oar is at the boat (hune_In != 0) or the boat is ready
    Boat2,  // the second oar is at the boat (hune_In = 2) or the boat is ready
};
struct UsedUp {
    Used kind = Used::Never;
    Flag a = nullptr;
    Flag b = nullptr;
    int n = 0;
};
constexpr UsedUp flag(Flag a) {
    return {Used::Flag, a, nullptr, 0};
}
constexpr UsedUp flags(Flag a, Flag b) {
    return {Used::Flags, a, b, 0};
}
constexpr UsedUp lock(int n) {
    return {Used::Lock, nullptr, nullptr, n};
}
constexpr UsedUp doll(int v) {
    return {Used::Doll, nullptr, nullptr, v};
}
constexpr UsedUp used(Used k) {
    return {k, nullptr, nullptr, 0};
}
constexpr int kDollLock = 15;

struct SlotCovers {
    UsedUp u1, u2, u3;  // item k, item k + 10, item k + 20
};
constexpr SlotCovers kCovers[11] = {
    {},
    /* 1 */ {flag(&IM::take_In), lock(11), used(Used::Boat1)},
    /* 2 */ {lock(3), flag(&IM::key_In), flag(&IM::panel1_In)},
    /* 3 */ {doll(1), flag(&IM::totte2_In), flag(&IM::panel2_In)},
    /* 4 */ {doll(2), flag(&IM::yogore_In), {}},
    /* 5 */ {doll(3), flag(&IM::saidan1_In), {}},
    /* 6 */ {flags(&IM::nezi_In, &IM::nezi2_In), flag(&IM::saidan2_In), {}},
    /* 7 */ {lock(9), flag(&IM::tama3_In), {}},
    /* 8 */ {flag(&IM::tama_In), used(Used::Nails), {}},
    /* 9 */ {flag(&IM::tama2_In), flag(&IM::isu_In), {}},
    /* 10 */ {flag(&IM::totte_In), used(Used::Boat2), {}},
};

// What the navigation manager contributes to the covers; all 0 when it is missing.
struct NavState {
    const std::int32_t* topen = nullptr;
    std::int32_t hune_In = 0, huneOk_In = 0;
    bool lock_open(int n) const { return topen && topen[n] == 1; }
};

bool holds(const IM& m, const NavState& nav, const UsedUp& u) {
    switch (u.kind) {
        case Used::Never:
            return false;
        case Used::Flag:
            return m.*u.a == 1;
        case Used::Flags:
            return m.*u.a == 1 && m.*u.b == 1;
        case Used::Lock:
            return nav.lock_open(u.n);
        case Used::Doll:
            for (std::size_t s = 0; s < 3; ++s)
                if (list_at(m.Kokesi_In, s) == u.n) return true;
            return nav.lock_open(kDollLock);
        case Used::Nails:
            return m.kugi1_In == 1 && m.kugi2_In == 1 && nav.huneOk_In == 1;
        case Used::Boat1:
            return nav.hune_In != 0 || nav.huneOk_In == 1;
        case Used::Boat2:
            return nav.hune_In == 2 || nav.huneOk_In == 1;
    }
    return false;
}

// The objects shown from the object flags, by the object that carries each rule; the objects whose
// names add "Hiki" (with an optional digit) to a rule's name follow the same rule.
struct ShownWhen {
    std::string_view object;
    Flag a;
    Flag b;  // also required, when set
};
constexpr ShownWhen kShownWhen[] = {
    {"Rakugaki_Go", &IM::rakugaki_In, nullptr},
    {"Totte_Go", &IM::totte_In, nullptr},
    {"Totte2_Go", &IM::totte2_In, nullptr},
    {"Wine_Go", &IM::wine_In, nullptr},
    {"Penti_Go", &IM::penti_In, nullptr},
    {"Fire_Go", &IM::fire_In, nullptr},
    {"Fire2_Go", &IM::fire2_In, nullptr},
    {"Yogore_Go", &IM::yogore_In, nullptr},
    {"Tama_Go", &IM::tama_In, nullptr},
    {"Tama2_Go", &IM::tama2_In, nullptr},
    {"Tama3_Go", &IM::tama3_In, nullptr},
    {"Panel1_Go", &IM::panel1_In, nullptr},
    {"Panel2_Go", &IM::panel2_In, nullptr},
    {"Panel3_Go", &IM::panel1_In, &IM::panel2_In},  // both panels in; panel3_In is not consulted
    {"Panel2_1_Go", &IM::panel2_1_In, nullptr},
    {"Panel2_2_Go", &IM::panel2_2_In, nullptr},
    {"Panel2_3_Go", &IM::panel2_3_In, nullptr},
    {"Nezi_Go", &IM::nezi_In, nullptr},
    {"Nezi2_Go", &IM::nezi2_In, nullptr},
    {"Take_Go", &IM::take_In, nullptr},
    {"Saidan1_Go", &IM::saidan1_In, nullptr},
    {"Saidan2_Go", &IM::saidan2_In, nullptr},
    {"SaidanOk_Go", &IM::saidan1_In, &IM::saidan2_In},
    {"Key_Go", &IM::key_In, nullptr},
    {"Kugi1_Go", &IM::kugi1_In, nullptr},
    {"Kugi2_Go", &IM::kugi2_In, nullptr},
    {"Isu_Go", &IM::isu_In, nullptr},
};
constexpr std::size_t kRules = std::size(kShownWhen);

// "TakeHiki2_Go" follows "Take_Go": the same name with "Hiki" and an optional digit before "_Go".
constexpr bool follows(std::string_view object, std::string_view rule) {
    if (object == rule) return true;
    constexpr std::string_view go = "_Go";
    if (!rule.ends_with(go)) return false;
    std::string_view stem = rule.substr(0, rule.size() - go.size());
    if (!object.starts_with(stem)) return false;
    std::string_view rest = object.substr(stem.size());
    if (!rest.starts_with("Hiki")) return false;
    rest.remove_prefix(4);
    if (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') rest.remove_prefix(1);
    return rest == go;
}

// The rule of each of the 55 flag objects, resolved while compiling.
constexpr std::array<std::uint8_t, 55> resolve_rules() {
    std::array<std::uint8_t, 55> r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = 0xff;
        for (std::size_t j = 0; j < kRules; ++j)
            if (follows(IM::kFlagObjects[i], kShownWhen[j].object)) r[i] = static_cast<std::uint8_t>(j);
    }
    return r;
}
constexpr std::array<std::uint8_t, 55> kRuleOf = resolve_rules();
constexpr bool every_object_has_a_rule() {
    for (std::uint8_t r : kRuleOf)
        if (r == 0xff) return false;
    return true;
}
static_assert(every_object_has_a_rule(), "a flag object follows no rule of kShownWhen");

}  // namespace

bool ItemManager::used_up(int n) const {
    if (n < 1 || n > 30) return false;
    const MoveManager* mv = moves();
    NavState nav;
    if (mv) nav = {mv->topen, mv->hune_In, mv->huneOk_In};
    const SlotCovers& c = kCovers[(n - 1) % 10 + 1];
    return holds(*this, nav, n <= 10 ? c.u1 : n <= 20 ? c.u2 : c.u3);
}

bool ItemManager::flag_object_shown(std::size_t i) const {
    if (i >= kRuleOf.size()) return false;
    const ShownWhen& w = kShownWhen[kRuleOf[i]];
    return this->*w.a == 1 && (w.b == nullptr || this->*w.b == 1);
}

void ItemManager::Flame_Display() {
    if (item_Flame_Set < 0 || item_Flame_Set > 10) return;  // no such place: the frame stays
    const Place& p = kFramePlace[item_Flame_Set];
    if (SceneObject* f = Item_Flame.get()) f->set_pos(p.x, p.y, 0);
}

namespace {

// The object flags the redraw reads (a superset: every object flag of the record).
constexpr Flag kReadFlags[] = {
    &IM::tanaopen_In, &IM::tanaopen2_In, &IM::key_In,    &IM::key2_In,        &IM::candle_In,
    &IM::fire_In,     &IM::fire2_In,     &IM::water_In,  &IM::water2_In,      &IM::yogore_In,
    &IM::totte_In,    &IM::totte2_In,    &IM::tama_In,   &IM::tama2_In,       &IM::tama3_In,
    &IM::panel1_In,   &IM::panel2_In,    &IM::panel3_In, &IM::panel2_1_In,    &IM::panel2_2_In,
    &IM::panel2_3_In, &IM::rakugaki_In,  &IM::nezi_In,   &IM::nezi2_In,       &IM::wine_In,
    &IM::penti_In,    &IM::kami_In,      &IM::take_In,   &IM::saidan1_In,     &IM::saidan2_In,
    &IM::kugi1_In,    &IM::kugi2_In,     &IM::isu_In,    &IM::item_Flame_Set,
};

}  // namespace

void ItemManager::read_upkeep_inputs(UpkeepInputs& in) const {
    static_assert(31 + std::size(kReadFlags) + 3 + 26 + 2 == std::tuple_size_v<UpkeepInputs>,
                  "the snapshot's size is the count of what it reads");
    std::size_t i = 0;
    for (int n = 0; n <= 30; ++n) in[i++] = haveItem[n];
    for (Flag f : kReadFlags) in[i++] = this->*f;
    for (std::size_t s = 0; s < 3; ++s) in[i++] = list_at(Kokesi_In, s);
    const MoveManager* mv = moves();
    for (int n = 0; n <= 25; ++n) in[i++] = mv ? mv->topen[n] : 0;
    in[i++] = mv ? mv->hune_In : 0;
    in[i++] = mv ? mv->huneOk_In : 0;
}

void ItemManager::frame_upkeep(float) {
    // Nothing it reads and nothing drawn changed since the last pass: it would change nothing.
    UpkeepInputs in;
    read_upkeep_inputs(in);
    const MoveManager* mv = moves();
    if (engine().revision() == upkeep_rev_ && mv == upkeep_moves_ && in == upkeep_in_) return;
    upkeep_in_ = in;
    upkeep_moves_ = mv;

    NavState nav;
    if (mv) nav = {mv->topen, mv->hune_In, mv->huneOk_In};

    // 1. the selection frame.
    Flame_Display();

    // 2. covers: the stage the slot is at decides which used-up condition counts.
    for (int k = 1; k <= 10; ++k) {
        const std::int32_t a = haveItem[k + 10], b = haveItem[k + 20];
        const SlotCovers& c = kCovers[k];
        const bool covered = (a == 0 && holds(*this, nav, c.u1)) ||
                             (a == 1 && b == 0 && holds(*this, nav, c.u2)) ||
                             (b == 1 && holds(*this, nav, c.u3));
        show(list_at(Item_Kesi, static_cast<std::size_t>(k - 1)), covered);
    }

    // 3. slot pictures, four passes each overriding the one before: empty, item k, k + 10, k + 20.
    for (int k = 1; k <= 10; ++k) {
        const std::int32_t i1 = haveItem[k], i2 = haveItem[k + 10], i3 = haveItem[k + 20];
        int entry = -1;  // -1: no pass applies, the slot keeps its picture
        if (i1 == 0 && i2 == 0 && i3 == 0) entry = 0;
        if (i1 == 1 && i2 == 0) entry = 1;
        if (i2 == 1 && i3 == 0) entry = 2;
        if (i3 == 1) entry = 3;
        if (entry >= 0) give_picture(Item_Icon[k], list_at(item[k], static_cast<std::size_t>(entry)));
    }

    // 4. the items still lying in the views, with the second copies of items 3, 11 and 17.
    for (int n = 1; n <= 30; ++n) show(Item_Ari[n], haveItem[n] != 1);
    show(Item3_Ari2, haveItem[3] != 1);
    show(Item11_Ari2, haveItem[11] != 1);
    show(Item17_Ari2, haveItem[17] != 1);

    // 5. objects shown from the object flags.
    bool on[kRules];
    for (std::size_t j = 0; j < kRules; ++j) {
        const ShownWhen& w = kShownWhen[j];
        on[j] = this->*w.a == 1 && (w.b == nullptr || this->*w.b == 1);
    }
    for (std::size_t i = 0; i < kRuleOf.size(); ++i) show(flag_go[i], on[kRuleOf[i]]);

    // 6. the doll stands show what stands on them; an odd value leaves the picture alone.
    for (std::size_t s = 0; s < 3; ++s) {
        const std::int32_t v = list_at(Kokesi_In, s);
        if (v < 0 || v > 3) continue;
        give_picture(list_at(Kokesi_Go, s), list_at(Kokesi_Sp[s + 1], static_cast<std::size_t>(v)));
    }
    upkeep_rev_ = engine().revision();
}

}  // namespace tatami
