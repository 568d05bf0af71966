// The room's order, walked from the shipped scene data: where every item, item-use target, lock
// control and hotspot lies, and the game's own tables of where each hotspot and lock leads. Once
// lock 9 opens, eleven furniture hotspots of the room go quiet; nothing still needed may lie only
// behind them when the candles can first be lit.
//
// The walk is a closure over facts that only ever become true (views reached, items found, target
// flags raised, locks open), with every puzzle taken as solvable once its view is reached. Views
// reached with a fact forbidden are then the views a player can reach without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "navigation/atlas.h"
#include "navigation/hotspot_table.h"
#include "sequences/lock_table.h"
#include "support/test_game.h"

namespace tatami {
namespace {

using json = nlohmann::json;

// The hotspots that test t9open = 0.
const std::set<std::string> kQuietAfterCandles{"ADesk",      "AKakezikusp", "ASyuzipass", "AEpass",
                                               "AEpassopen", "ASensupass",  "AKenpass",   "AMakimono",
                                               "AAMarudesk", "AATurupass",  "AAYukae"};

struct Use {
    std::string flag;
    int slot;
    int item;  // 0: any item the slot shows
};
// The item uses: target flag, slot, required item.
const std::map<std::string, Use> kUses{
    {"AIsu_ari", {"isu_In", 9, 19}},         {"AKumi_ari", {"water_In", 1, 11}},
    {"Akugi_ari", {"kugi1_In", 8, 18}},      {"AKugi2_ari", {"kugi2_In", 8, 18}},
    {"ANezi_ari", {"nezi_In", 6, 0}},        {"ANezi2_ari", {"nezi2_In", 6, 0}},
    {"AFire_ari", {"fire_In", 7, 0}},        {"ATama_ari", {"tama_In", 8, 0}},
    {"ATama2_ari", {"tama2_In", 9, 0}},      {"ATama3_ari", {"tama3_In", 7, 17}},
    {"ATake_ari", {"take_In", 1, 0}},        {"ASaidan1_ari", {"saidan1_In", 5, 15}},
    {"ASaidan2_ari", {"saidan2_In", 6, 16}}, {"AYogore_ari", {"yogore_In", 4, 14}},
    {"Akey_ari", {"key_In", 2, 12}},         {"APanel_ari", {"panel1_In", 2, 22}}};

// What each opened form of a view waits for.
const std::map<std::string, std::string> kOpenedBy{
    {"SYUZIPASSOPEN", "lock1"},   {"SENSUPASSOPEN", "lock3"},   {"KENPASSOPEN", "lock4"},
    {"TURUPASSOPEN", "lock5"},    {"ZABUTONPASSOPEN", "lock6"}, {"SENRYOPASSOPEN", "lock7"},
    {"SUSIPASSOPEN", "lock8"},    {"TOUROUPASSOPEN", "lock10"}, {"SAKAZUKIPASSOPEN", "lock11"},
    {"ZENIPASSOPEN", "lock12"},   {"TYOTINPASSOPEN", "lock13"}, {"TUKIPASSOPEN", "lock14"},
    {"KOKESIPASSOPEN", "lock15"}, {"DENKIPASSOPEN", "lock16"},  {"HUSUMAOPEN", "nezi_In"},
    {"SENRYOUOPEN", "fire_In"},   {"MARUTANAOPEN", "totte_In"}, {"HANAHUDABACK", "yogore_In"}};

// Further conditions of the locks, beyond their puzzle.
const std::map<int, std::vector<std::string>> kLockNeeds{
    {3, {"item2"}},      {4, {"item1"}},
    {6, {"nezi_In"}},    {7, {"fire_In"}},
    {8, {"lock6"}},      {9, {"nezi2_In", "slot7"}},
    {11, {"isu_In"}},    {12, {"totte_In"}},
    {14, {"yogore_In"}}, {15, {"slot3", "slot4", "slot5"}},
    {16, {"huneOk_In"}}};

struct Control {
    std::string view;
    std::string gate;  // a fact the control waits for (the object it lies on is shown), or empty
    std::vector<std::string> taps;
};

struct Room {
    std::vector<Control> controls;
    std::map<std::string, std::string> hotspot_view, hotspot_open;
};

bool is_view(const std::string& name) {
    for (const auto& c : atlas::kCells)
        if (c.name == name) return true;
    return false;
}

void collect(const json& objects, const std::string& parent, std::map<std::string, std::string>& parents,
             std::map<std::string, json>& taps) {
    for (const json& o : objects) {
        std::string name = o.at("name");
        parents[name] = o.value("parent", parent);
        if (o.contains("control") && o["control"].contains("tap")) taps[name] = o["control"]["tap"];
        if (o.contains("children")) collect(o["children"], name, parents, taps);
    }
}

Room load_room() {
    std::map<std::string, std::string> parents;
    std::map<std::string, json> taps;
    for (const auto& f : std::filesystem::directory_iterator(test::game_data() / "scenes" / "GameScene")) {
        std::ifstream in(f.path());
        json doc = json::parse(in);
        if (doc.contains("objects")) collect(doc["objects"], "", parents, taps);
    }
    Room room;
    for (const auto& [name, list] : taps) {
        Control c;
        for (std::string p = parents[name]; !p.empty(); p = parents[p]) {
            if (is_view(p)) {
                c.view = p;
                break;
            }
            // the painting's hollow is shown once lock 2 is open; the garden's objects do not matter here
            if (p == "T2open_Go")
                c.gate = "lock2";
            else if (p.size() > 3 && p.substr(p.size() - 3) == "_Go")
                c.gate = "never";
        }
        if (c.view.empty()) continue;
        for (const auto& t : list) c.taps.push_back(t.get<std::string>());
        room.controls.push_back(c);
    }
    for (const auto& h : navigation::hotspot_targets()) {
        room.hotspot_view[std::string(h.op)] = std::string(h.view);
        room.hotspot_open[std::string(h.op)] = std::string(h.open_view);
    }
    return room;
}

// Every fact a player can make true before lock 9, with `banned` never made true. `quiet` leaves
// the eleven hotspots inert (the room after lock 9), starting from the facts in `start`.
std::set<std::string> closure(const Room& room, const std::string& banned, bool quiet = false,
                              std::set<std::string> facts = {}) {
    for (const char* w : {"WALL_FRONT", "WALL_RIGHT", "WALL_BACK", "WALL_LEFT"})
        facts.insert(std::string("view:") + w);
    if (quiet)
        for (auto it = facts.begin(); it != facts.end();)
            it = (it->rfind("view:", 0) == 0 && it->find("WALL_") == std::string::npos) ? facts.erase(it)
                                                                                        : std::next(it);
    auto has = [&](const std::string& f) { return facts.count(f) > 0; };
    auto add = [&](const std::string& f) {
        if (f == banned || f == "lock9" || has(f)) return false;
        facts.insert(f);
        return true;
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (int s = 1; s <= 10; ++s)
            if (has("item" + std::to_string(s)) || has("item" + std::to_string(s + 10)) ||
                has("item" + std::to_string(s + 20)))
                grew |= add("slot" + std::to_string(s));
        for (const Control& c : room.controls) {
            if (!has("view:" + c.view) || (!c.gate.empty() && !has(c.gate))) continue;
            for (const std::string& tap : c.taps) {
                std::string mgr = tap.substr(0, tap.find('.')), op = tap.substr(tap.find('.') + 1);
                if (mgr == "MoveManager" && room.hotspot_view.count(op)) {
                    if (quiet && kQuietAfterCandles.count(op)) continue;
                    if (op == "AANiwa" || op == "AAAKogi") continue;  // the garden waits for lock 9
                    if (!room.hotspot_view.at(op).empty()) grew |= add("view:" + room.hotspot_view.at(op));
                    const std::string& open = room.hotspot_open.at(op);
                    if (!open.empty() && kOpenedBy.count(open) && has(kOpenedBy.at(open)))
                        grew |= add("view:" + open);
                } else if (mgr == "MoveManager" && op.rfind("AButton_Pass_Open", 0) == 0) {
                    int n = std::stoi(op.substr(17));
                    bool ok = true;
                    if (kLockNeeds.count(n))
                        for (const auto& need : kLockNeeds.at(n)) ok &= has(need);
                    if (ok) grew |= add("lock" + std::to_string(n));
                } else if (mgr == "ItemManager" && op.rfind("Push_Item", 0) == 0) {
                    int n = std::stoi(op.substr(9));
                    if (n != 3 || has("slot1")) grew |= add("item" + std::to_string(n));
                } else if (mgr == "ItemManager" && kUses.count(op)) {
                    const Use& u = kUses.at(op);
                    if (has("slot" + std::to_string(u.slot)) &&
                        (!u.item || has("item" + std::to_string(u.item))))
                        grew |= add(u.flag);
                }
            }
        }
        // a lock shows its view as it opens; after the candles the room's locks opened long ago
        if (!quiet)
            for (const auto& l : sequences::lock_targets())
                if (has("lock" + std::to_string(l.lock))) grew |= add("view:" + std::string(l.view));
    }
    return facts;
}

bool candles_can_open(const std::set<std::string>& facts) {
    for (const auto& need : kLockNeeds.at(9))
        if (!facts.count(need)) return false;
    return facts.count("view:CANDLE") > 0;
}

// The facts that only the views behind the quiet hotspots give: items lying there, lock controls
// and item-use targets there.
std::set<std::string> behind_the_quiet_hotspots(const Room& room, const std::set<std::string>& before) {
    std::set<std::string> after = closure(room, "", true, before), only_before, elsewhere;
    for (const Control& c : room.controls) {
        bool quiet_view = before.count("view:" + c.view) && !after.count("view:" + c.view);
        for (const std::string& tap : c.taps) {
            std::string op = tap.substr(tap.find('.') + 1), fact;
            if (op.rfind("Push_Item", 0) == 0)
                fact = "item" + op.substr(9, op.size() - 12);
            else if (op.rfind("AButton_Pass_Open", 0) == 0)
                fact = "lock" + op.substr(17);
            else if (kUses.count(op))
                fact = kUses.at(op).flag;
            if (fact.empty() || fact == "lock9") continue;
            (quiet_view ? only_before : elsewhere).insert(fact);
        }
    }
    std::set<std::string> result;
    for (const auto& f : only_before)
        if (!elsewhere.count(f) && before.count(f)) result.insert(f);
    return result;
}

TEST(RoomOrder, TheCandlesCanBeLitOnlyOnceEverythingBehindTheQuietHotspotsIsDone) {
    Room room = load_room();
    std::set<std::string> before = closure(room, "");
    ASSERT_TRUE(candles_can_open(before)) << "lock 9 can never open";

    std::set<std::string> behind = behind_the_quiet_hotspots(room, before);
    // the furniture's own locks and the paper lamp's wick, wherever the items lie
    for (const char* f : {"lock1", "lock2", "lock3", "lock4", "lock5", "lock6", "lock8", "fire_In"})
        EXPECT_TRUE(behind.count(f)) << f << " should lie behind the quiet hotspots";

    std::set<std::string> can_be_left;
    for (const auto& f : behind)
        if (candles_can_open(closure(room, f))) can_be_left.insert(f);
    // The paper lamp and the candles both take only the matches, so the rules let a player light the
    // candles first; then the lamp stays dark for good.
    EXPECT_EQ(can_be_left, std::set<std::string>{"fire_In"});
}

TEST(RoomOrder, NothingLiesWhereOnlyTheLitLampLeads) {
    // What the lamp opens (the lit lamp, the money chest) may be lost if the candles are lit first:
    // no item may lie there.
    Room room = load_room();
    std::set<std::string> all = closure(room, ""), without = closure(room, "fire_In");
    std::vector<std::string> lost;
    for (const auto& f : all)
        if (f.rfind("item", 0) == 0 && !without.count(f)) lost.push_back(f);
    EXPECT_TRUE(lost.empty()) << "lost with the lamp dark: " << lost.front();
    EXPECT_TRUE(all.count("lock7"));
    EXPECT_FALSE(without.count("lock7"));
}

}  // namespace
}  // namespace tatami
