// Using the selected item on a target in a view, and the three doll stands. Each target takes an
// item once: its flag rises, the record is saved, a sound plays and the selection is cleared; the
// next per-frame redraw shows what the flag makes visible and covers a used-up slot.
#include <utility>

#include "inventory/item_manager.h"

namespace tatami {
namespace {

using IM = ItemManager;
using Flag = std::int32_t IM::*;
using Sound = const Clip* IM::*;

enum class Extra : std::uint8_t {
    None,
    Watered,    // the close-up opens on item 11 full of water
    FirstNail,  // items 20 and 21 come loose: the close-up shows 20, then 21 a second later
};

// One block of an item use: the flag it raises, the slot that must be selected, the item that slot
// must hold (0: whatever the slot shows), the sound and what follows.
struct UseBlock {
    Flag target = nullptr;
    int slot = 0;
    int required = 0;
    Sound sound = nullptr;
    Extra extra = Extra::None;
};
// An item-use operation runs its blocks one after the other in the same call. A block that
// succeeds clears the selection, so a second block never succeeds in the same call as the first.
struct ItemUse {
    const char* op;
    UseBlock blocks[2];
};

constexpr ItemUse kUses[] = {
    // operation, then each block: {target flag, slot, required item (0: any), sound, extra}
    {"AIsu_ari", {{&IM::isu_In, 9, 19, &IM::push1}}},
    {"AKumi_ari", {{&IM::water_In, 1, 11, &IM::water_Oto, Extra::Watered}}},
    {"APanel_ari", {{&IM::panel1_In, 2, 22, &IM::push1}, {&IM::panel2_In, 3, 23, &IM::push1}}},
    {"Akugi_ari", {{&IM::kugi1_In, 8, 18, &IM::push1, Extra::FirstNail}}},
    {"AKugi2_ari", {{&IM::kugi2_In, 8, 18, &IM::push1}}},
    {"ANezi_ari", {{&IM::nezi_In, 6, 0, &IM::push1}}},
    {"ANezi2_ari", {{&IM::nezi2_In, 6, 0, &IM::push1}}},
    {"AFire_ari", {{&IM::fire_In, 7, 0, &IM::fire_Oto}}},
    {"ATama_ari", {{&IM::tama_In, 8, 0, &IM::push1}}},
    {"ATama2_ari", {{&IM::tama2_In, 9, 0, &IM::push1}}},
    {"ATama3_ari", {{&IM::tama3_In, 7, 17, &IM::push1}}},
    {"ATake_ari", {{&IM::take_In, 1, 0, &IM::take_Oto}}},
    {"ATotte_ari", {{&IM::totte_In, 10, 0, &IM::push1}, {&IM::totte2_In, 3, 13, &IM::push1}}},
    {"ASaidan1_ari", {{&IM::saidan1_In, 5, 15, &IM::push1}}},
    {"ASaidan2_ari", {{&IM::saidan2_In, 6, 16, &IM::push1}}},
    {"AYogore_ari", {{&IM::yogore_In, 4, 14, &IM::yogore_Oto}}},
    {"Akey_ari", {{&IM::key_In, 2, 12, &IM::unlock}}},
};
constexpr std::size_t kUseCount = std::size(kUses);

// The items the first nail frees, and how long the close-up shows the first before the second.
constexpr int kFreedFirst = 20, kFreedSecond = 21;
constexpr double kSecondItemDelay = 1.0;  // seconds

// What a doll stand holds when the selected slot's doll is put on it: slot 3, 4, 5 hold the dolls
// that Kokesi_In calls 1, 2, 3.
struct DollSlot {
    int slot;
    std::int32_t value;
};
constexpr DollSlot kDolls[] = {{3, 1}, {4, 2}, {5, 3}};

template <std::size_t... R>
void register_uses(TypeBuilder<IM>& t, std::index_sequence<R...>) {
    (t.op(kUses[R].op, &IM::run_use<R>), ...);
}

}  // namespace

void ItemManager::describe_uses(TypeBuilder<ItemManager>& t) {
    register_uses(t, std::make_index_sequence<kUseCount>{});
    t.private_op("KUGI_1", &ItemManager::KUGI_1);
    t.op("APush_Kokesi_1", &ItemManager::APush_Kokesi<1>)
        .op("APush_Kokesi_2", &ItemManager::APush_Kokesi<2>)
        .op("APush_Kokesi_3", &ItemManager::APush_Kokesi<3>);
}

std::vector<ItemManager::UseTarget> ItemManager::use_targets() {
    std::vector<UseTarget> out;
    for (const ItemUse& u : kUses)
        for (const UseBlock& b : u.blocks)
            if (b.target)
                out.push_back({u.op, b.target, b.slot, b.required,
                               b.extra == Extra::FirstNail ? std::array<int, 2>{kFreedFirst, kFreedSecond}
                                                           : std::array<int, 2>{}});
    return out;
}

void ItemManager::use_item(std::size_t row) {
    if (row >= kUseCount) return;
    for (const UseBlock& b : kUses[row].blocks) {
        if (b.target == nullptr) break;                              // a one-block use
        if (this->*b.target != 0) continue;                          // the target took its item
        if (item_Flame_Set != b.slot) continue;                      // wrong or no slot selected
        if (b.required != 0 && haveItem[b.required] != 1) continue;  // the slot holds another item
        this->*b.target = 1;
        if (b.extra == Extra::FirstNail) haveItem[kFreedFirst] = haveItem[kFreedSecond] = 1;
        Save();
        play(this->*b.sound);
        item_Flame_Set = 0;
        Flame_Display();
        switch (b.extra) {
            case Extra::None:
                break;
            case Extra::Watered:
                open_panel();
                show_about(kAboutWateredItem11);
                break;
            case Extra::FirstNail:
                open_panel();
                play(ItemGet);
                show_about(static_cast<std::size_t>(kFreedFirst));
                invoke(&ItemManager::KUGI_1, kSecondItemDelay);
                break;
        }
    }
}

void ItemManager::KUGI_1() {
    // Runs whether or not the close-up is still open.
    play(ItemGet);
    show_about(static_cast<std::size_t>(kFreedSecond));
}

void ItemManager::Kokesi_Change(int kokesiNo) {
    if (kokesiNo < 0 || static_cast<std::size_t>(kokesiNo) >= Kokesi_In.size()) return;
    std::int32_t& stand = Kokesi_In[static_cast<std::size_t>(kokesiNo)];
    // Only the selected slot counts, not which item it shows; nothing is saved.
    for (const DollSlot& d : kDolls) {
        if (item_Flame_Set == d.slot && stand == 0) {
            stand = d.value;
            play(push1);
            item_Flame_Set = 0;
            Flame_Display();
            return;
        }
    }
    if (stand != 0) {  // taking a doll off keeps the selection
        stand = 0;
        play(push1);
    }
}

int ItemManager::doll_item(std::int32_t value) {
    for (const DollSlot& d : kDolls)
        if (d.value == value) return d.slot;  // slot k holds item k
    return 0;
}

}  // namespace tatami
