#pragma once
// ItemManager: the inventory. Thirty items share a ten-slot bar (slot k holds item k, then k + 10,
// then k + 20); the selection frame, the covers over used-up items, the item close-up, item use on
// scene objects and the three doll stands. Its 63 flags are part of the saved record.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "platform/store/store.h"
#include "progress/keys.h"
#include "progress/record.h"

namespace tatami {

class MoveManager;
class ButtonPassManager;

class ItemManager : public Behaviour {
  public:
    static void describe(TypeBuilder<ItemManager>& t);
    // Operations of the other inventory files register themselves here.
    static void describe_items(TypeBuilder<ItemManager>& t);
    static void describe_uses(TypeBuilder<ItemManager>& t);  // item_use.cpp
    // The item-use table, read-only for the data checks (lint): each block's operation, the flag
    // it raises, the slot that must be selected and the item that slot must hold (0: whatever it
    // shows).
    struct UseTarget {
        std::string_view op;
        std::int32_t ItemManager::*flag;
        int slot, required;
        std::array<int, 2> frees{};  // items the use gives as well (0: none)
    };
    static std::vector<UseTarget> use_targets();
    // The slot that must be selected for item n to be picked up (0: none), and whether flag object
    // i (of kFlagObjects) is shown on this record: read-only for the data checks (lint).
    static int reaching_slot(int n);
    bool flag_object_shown(std::size_t i) const;

    // The 55 objects shown from the object flags, in record order (flag_go[i] is kFlagObjects[i]).
    static constexpr std::array<const char*, 55> kFlagObjects{
        "Isu_Go",          "Kugi1_Go",        "Kugi2_Go",        "Kugi2Hiki_Go",    "Key_Go",
        "Take_Go",         "TakeHiki_Go",     "TakeHiki2_Go",    "Nezi_Go",         "NeziHiki_Go",
        "Nezi2_Go",        "Nezi2Hiki_Go",    "Rakugaki_Go",     "Totte_Go",        "TotteHiki_Go",
        "Totte2_Go",       "Totte2Hiki_Go",   "Wine_Go",         "WineHiki_Go",     "Penti_Go",
        "PentiHiki_Go",    "Fire_Go",         "FireHiki_Go",     "Fire2_Go",        "Fire2Hiki_Go",
        "Yogore_Go",       "YogoreHiki_Go",   "YogoreHiki2_Go",  "Tama_Go",         "TamaHiki_Go",
        "Tama2_Go",        "Tama2Hiki_Go",    "Tama3_Go",        "Tama3Hiki_Go",    "Panel1_Go",
        "Panel1Hiki_Go",   "Panel2_Go",       "Panel2Hiki_Go",   "Panel3_Go",       "Panel3Hiki_Go",
        "Panel2_1_Go",     "Panel2_1Hiki_Go", "Panel2_2_Go",     "Panel2_2Hiki_Go", "Panel2_3_Go",
        "Panel2_3Hiki_Go", "Saidan1_Go",      "Saidan1Hiki_Go",  "Saidan1Hiki2_Go", "Saidan1Hiki3_Go",
        "Saidan2_Go",      "Saidan2Hiki_Go",  "Saidan2Hiki2_Go", "Saidan2Hiki3_Go", "SaidanOk_Go",
    };

    // Entries of about_Item beyond "entry N shows item N".
    static constexpr std::size_t kAboutWateredItem11 = 37;  // item 11 once it holds water
    static constexpr std::size_t kAboutItem1Second = 38;    // the second pictures of items 1 and 2
    static constexpr std::size_t kAboutItem2Second = 39;
    // The close-up panel Item_Panel stands here while open, and here while closed.
    static constexpr Vec3 kPanelOpen{0, 40, 0};
    static constexpr Vec3 kPanelClosed{-500, 0, 0};

    // --- the record, in declaration order ---
    ObjectList Kokesi_Go = ObjectList(3);              // images of the three doll stands
    ObjRef flag_go[55];                                // Isu_Go ... SaidanOk_Go
    std::int32_t haveItem[progress::kItems + 1] = {};  // haveItem1 ... haveItem30, index = item number; saved
    // The object flags; saved.
    std::int32_t tanaopen_In = 0, tanaopen2_In = 0, key_In = 0, key2_In = 0, candle_In = 0, fire_In = 0,
                 fire2_In = 0, water_In = 0, water2_In = 0, yogore_In = 0, totte_In = 0, totte2_In = 0,
                 tama_In = 0, tama2_In = 0, tama3_In = 0, panel1_In = 0, panel2_In = 0, panel3_In = 0,
                 panel2_1_In = 0, panel2_2_In = 0, panel2_3_In = 0, rakugaki_In = 0, nezi_In = 0,
                 nezi2_In = 0, wine_In = 0, penti_In = 0, kami_In = 0, take_In = 0, saidan1_In = 0,
                 saidan2_In = 0, kugi1_In = 0, kugi2_In = 0;
    IntList Kokesi_In = IntList(3);   // what stands on each doll stand: 0 none, 1 item 3, 2 item 4, 3 item 5
    std::int32_t isu_In = 0;          // saved (last of the record's keys)
    std::int32_t NoBack_In = 0;       // while nonzero the close-up cannot be closed; nothing writes it
    std::int32_t item_Flame_Set = 0;  // selected slot: 0 none, 1 ... 10
    ObjRef Item_Ari[31];              // Item1_Ari ... Item30_Ari: the items lying in the views
    ObjRef Item3_Ari2, Item11_Ari2, Item17_Ari2;
    ObjRef Item_Icon[11];                   // Item1_Icon ... Item10_Icon: the slots of the bar
    ObjectList Item_Kesi = ObjectList(10);  // cover of slot k at entry k - 1
    ObjRef Item_Flame;                      // the selection frame
    ObjRef Item_Panel;                      // the close-up panel
    ObjRef About_Item;                      // the close-up picture
    ObjRef About_Item_Modori;               // the close-up's back control
    ObjRef conect, conect2, conect3;        // "MoveManager", "ButtonPassManager", "SikakeManager"
    PictureList item[11];      // item1 ... item10: 0 empty, 1 item k, 2 item k + 10, 3 item k + 20
    PictureList Kokesi_Sp[4];  // Kokesi1_Sp ... Kokesi3_Sp, index = stand number, by Kokesi_In value
    const Clip* ItemGet = nullptr;
    const Clip* unlock = nullptr;
    const Clip* open = nullptr;
    const Clip* push1 = nullptr;
    const Clip* push2 = nullptr;
    const Clip* fire_Oto = nullptr;
    const Clip* water_Oto = nullptr;
    const Clip* yogore_Oto = nullptr;
    const Clip* take_Oto = nullptr;
    const Clip* tuti_Oto = nullptr;
    const Clip* Enpitu_Oto = nullptr;
    const Clip* wine_Oto = nullptr;
    const Clip* Kami_Oto = nullptr;
    PictureList about_Item = PictureList(40);  // close-up pictures
    AudioSource audioSource;

    ItemManager();
    // The record is restored and the keys, sound source and neighbours found when the scene is
    // built, so an operation run before the first frame finds them all.
    void awake() override;
    void start() override;
    void update(float dt) override;

    // The item whose doll a doll stand's value (Kokesi_In: 1, 2, 3) stands for; 0 for none.
    static int doll_item(std::int32_t value);

    // Writes the 63 item keys in store order.
    void Save();
    // Clears isu_In and every flag from haveItem1 through kugi2_In, then saves.
    void All();

    MoveManager* moves() const { return moves_.get(); }

    // --- the bar (bar.cpp) ---
    // Moves the selection frame to the place of the selected slot; parks it with nothing selected.
    void Flame_Display();
    // Whether item n (1 ... 30) has served its purpose: the used-up condition of its stage of its
    // slot, the one under which the cover shows while the slot shows n. Every item keeps it, also
    // one the slot no longer shows because a later item of the slot was found.
    bool used_up(int n) const;

    // --- pickup, selection and the close-up (pickup.cpp) ---
    // Push_Item1Get ... Push_Item30Get: take item N once (item 3 only while slot 1 is selected).
    template <int N>
    void Push_ItemGet() {
        pick_up(N);
    }
    // PushItem1sentaku ... PushItem10sentaku: select slot K if it shows an item.
    template <int K>
    void PushItemsentaku() {
        select_slot(K);
    }
    void Push_About_Item();         // open the close-up of the selected item
    void Push_About_Item_Change();  // the second picture of items 1 and 2
    void Push_About_Item_End();     // close the close-up (not while NoBack_In is set)

    // --- item use and the doll stands (item_use.cpp) ---
    // AIsu_ari ... Akey_ari are rows of the item-use table; each runs its blocks in order.
    template <std::size_t Row>
    void run_use() {
        use_item(Row);
    }
    void KUGI_1();  // one second after the first nail: the close-up turns to item 21
    // APush_Kokesi_1 ... _3: put the selected doll on stand S, or take a doll off it.
    template <int S>
    void APush_Kokesi() {
        Kokesi_Change(S - 1);
    }
    void Kokesi_Change(int kokesiNo);  // kokesiNo: stand index 0, 1, 2

  private:
    // The per-frame redraw of the bar, covers, items in the views, flag objects and doll stands.
    void frame_upkeep(float dt);
    // What the redraw reads: the item and object flags, the selection, the stands, the locks and
    // the boat; written in the order of bar.cpp's snapshot.
    using UpkeepInputs = std::array<std::int32_t, 96>;
    void read_upkeep_inputs(UpkeepInputs& in) const;
    void pick_up(int n);
    void select_slot(int k);
    void use_item(std::size_t row);
    void open_panel();                   // the close-up panel open, with its back control
    void show_about(std::size_t entry);  // the close-up shows about_Item entry `entry`
    void play(const Clip* c) const { audioSource.play(c); }
    BehaviourRef<MoveManager> moves_;
    progress::BoundRecord record_;  // the 63 saved flags (progress::item_record)
    // The last redraw: its inputs, the navigation manager it read and the engine's revision right
    // after it. While all three are the same the redraw would set every state to what it has.
    UpkeepInputs upkeep_in_{};
    const MoveManager* upkeep_moves_ = nullptr;
    std::uint64_t upkeep_rev_ = ~std::uint64_t{0};
};

}  // namespace tatami
