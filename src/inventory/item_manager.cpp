/*
 * Ties the inventory's scene names to its members and carries its flags between memory and the
 * store. The describe routine registers fields and operations, by loop where names are numbered.
 * On scene build, awake binds the record to this object, loads it and finds the neighbouring
 * managers. Save and All work through that same bound record, so they depend on awake having run.
 * Each frame, update passes control to the redraw, which turns the flags into what is seen.
 */
#include "inventory/item_manager.h"

#include "navigation/move_manager.h"
#include "platform/scene/engine.h"
#include "progress/keys.h"

namespace tatami {
namespace {

using Flag = std::int32_t ItemManager::*;

// The object flags in record order, with their field names.
struct NamedFlag {
    const char* name;
    Flag field;
};
// These 32 flags, the thirty haveItem entries and isu_In make up the 63 saved ones. isu_In is left
// out here because describe registers it separately, after Kokesi_In.
constexpr NamedFlag kRecordFlags[] = {
    {"tanaopen_In", &ItemManager::tanaopen_In}, {"tanaopen2_In", &ItemManager::tanaopen2_In},
    {"key_In", &ItemManager::key_In},           {"key2_In", &ItemManager::key2_In},
    {"candle_In", &ItemManager::candle_In},     {"fire_In", &ItemManager::fire_In},
    {"fire2_In", &ItemManager::fire2_In},       {"water_In", &ItemManager::water_In},
    {"water2_In", &ItemManager::water2_In},     {"yogore_In", &ItemManager::yogore_In},
    {"totte_In", &ItemManager::totte_In},       {"totte2_In", &ItemManager::totte2_In},
    {"tama_In", &ItemManager::tama_In},         {"tama2_In", &ItemManager::tama2_In},
    {"tama3_In", &ItemManager::tama3_In},       {"panel1_In", &ItemManager::panel1_In},
    {"panel2_In", &ItemManager::panel2_In},     {"panel3_In", &ItemManager::panel3_In},
    {"panel2_1_In", &ItemManager::panel2_1_In}, {"panel2_2_In", &ItemManager::panel2_2_In},
    {"panel2_3_In", &ItemManager::panel2_3_In}, {"rakugaki_In", &ItemManager::rakugaki_In},
    {"nezi_In", &ItemManager::nezi_In},         {"nezi2_In", &ItemManager::nezi2_In},
    {"wine_In", &ItemManager::wine_In},         {"penti_In", &ItemManager::penti_In},
    {"kami_In", &ItemManager::kami_In},         {"take_In", &ItemManager::take_In},
    {"saidan1_In", &ItemManager::saidan1_In},   {"saidan2_In", &ItemManager::saidan2_In},
    {"kugi1_In", &ItemManager::kugi1_In},       {"kugi2_In", &ItemManager::kugi2_In},
};

}  // namespace

ItemManager::ItemManager() {
    // Index 0 keeps its default list, so that the index equals the slot number.
    for (int k = 1; k <= 10; ++k) item[k] = PictureList(5);
    // Four pictures per stand, one for each Kokesi_In value from 0 to 3.
    for (int s = 1; s <= 3; ++s) Kokesi_Sp[s] = PictureList(4);
}

void ItemManager::describe(TypeBuilder<ItemManager>& t) {
    t.field("Kokesi_Go", &ItemManager::Kokesi_Go, {.reads = 3});
    // Counted from 0, unlike the numbered fields below: a name's position in kFlagObjects is also
    // its index in flag_go, so reordering the names moves the objects with them.
    for (std::size_t i = 0; i < kFlagObjects.size(); ++i) t.field(kFlagObjects[i], &ItemManager::flag_go, i);
    for (std::size_t n = 1; n <= 30; ++n) t.field("haveItem" + std::to_string(n), &ItemManager::haveItem, n);
    for (const NamedFlag& f : kRecordFlags) t.field(f.name, f.field);
    t.field("Kokesi_In", &ItemManager::Kokesi_In, {.reads = 3})
        .field("isu_In", &ItemManager::isu_In)
        .field("NoBack_In", &ItemManager::NoBack_In)
        .field("item_Flame_Set", &ItemManager::item_Flame_Set);
    for (std::size_t n = 1; n <= 30; ++n) {
        t.field("Item" + std::to_string(n) + "_Ari", &ItemManager::Item_Ari, n);
        // The second objects are registered right behind the item whose number they share, giving
        // Item3_Ari, Item3_Ari2, Item4_Ari.
        if (n == 3) t.field("Item3_Ari2", &ItemManager::Item3_Ari2);
        if (n == 11) t.field("Item11_Ari2", &ItemManager::Item11_Ari2);
        if (n == 17) t.field("Item17_Ari2", &ItemManager::Item17_Ari2);
    }
    for (std::size_t k = 1; k <= 10; ++k)
        t.field("Item" + std::to_string(k) + "_Icon", &ItemManager::Item_Icon, k);
    t.field("Item_Kesi", &ItemManager::Item_Kesi, {.reads = 10})
        .field("Item_Flame", &ItemManager::Item_Flame)
        .field("Item_Panel", &ItemManager::Item_Panel)
        .field("About_Item", &ItemManager::About_Item)
        .field("About_Item_Modori", &ItemManager::About_Item_Modori)
        .field("conect", &ItemManager::conect)
        .field("conect2", &ItemManager::conect2)
        .field("conect3", &ItemManager::conect3);
    for (std::size_t k = 1; k <= 10; ++k)
        t.field("item" + std::to_string(k), &ItemManager::item, k, {.reads = 4});
    for (std::size_t s = 1; s <= 3; ++s)
        t.field("Kokesi" + std::to_string(s) + "_Sp", &ItemManager::Kokesi_Sp, s, {.reads = 4});
    t.field("ItemGet", &ItemManager::ItemGet)
        .field("unlock", &ItemManager::unlock)
        .field("open", &ItemManager::open)
        .field("push1", &ItemManager::push1)
        .field("push2", &ItemManager::push2)
        .field("fire_Oto", &ItemManager::fire_Oto)
        .field("water_Oto", &ItemManager::water_Oto)
        .field("yogore_Oto", &ItemManager::yogore_Oto)
        .field("take_Oto", &ItemManager::take_Oto)
        .field("tuti_Oto", &ItemManager::tuti_Oto)
        .field("Enpitu_Oto", &ItemManager::Enpitu_Oto)
        .field("wine_Oto", &ItemManager::wine_Oto)
        .field("Kami_Oto", &ItemManager::Kami_Oto)
        .field("about_Item", &ItemManager::about_Item, {.reads = 40});
    t.op("Save", &ItemManager::Save).op("All", &ItemManager::All);
    // Also reaches describe_uses, so this one call adds the pickup, selection, close-up, item use
    // and doll stand operations.
    describe_items(t);
}

// The scene-start routine's look-ups and the restored record, as soon as every object of the scene
// exists: an operation run before the first frame (a script's call, a binding, a timed call) finds
// its keys and neighbours, and a Save then never writes the scene's zeros over a stored game.
void ItemManager::awake() {
    // 1. restore the 63 flags in store order: only a stored 1 raises one.
    record_.bind(progress::item_record(), *this, services().store);
    // Has to follow the bind above, which gives the record its keys and the object whose fields it
    // fills.
    record_.load(services().store);
    // 3. sound source and neighbours.
    audioSource = own_audio_source();
    conect = ObjRef(find_object("MoveManager"));
    conect2 = ObjRef(find_object("ButtonPassManager"));
    conect3 = ObjRef(find_object("SikakeManager"));
    // Taken from the object found for conect, so it must come after that look-up; moves() hands
    // out this reference.
    moves_ = BehaviourRef<MoveManager>(conect.get());
}

// 2. nothing selected.
void ItemManager::start() {
    // The selection is not among the saved flags, so it is set here rather than restored. A slot
    // selected before this runs is deselected.
    item_Flame_Set = 0;
}

void ItemManager::update(float dt) {
    // Pickup and item use mostly just change flags and leave the bar, covers and view objects to
    // this call.
    frame_upkeep(dt);
}

// Writes the whole record, not just the flag that changed. Callers such as pick_up and use_item
// therefore raise their flags first; a flag raised afterwards would stay unsaved until the next
// Save.
void ItemManager::Save() {
    record_.save(services().store);
}

// The fields are cleared before saving so that the store receives the cleared state; without the
// Save, the next awake would bring the old flags back. The selection and the doll stands are not
// in the record and keep their values.
void ItemManager::All() {
    record_.clear();  // every item and object flag, isu_In too
    Save();
}

}  // namespace tatami
