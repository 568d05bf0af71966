/*
 * Sets up the puzzle board and holds the helpers its puzzle families share. The constructor sizes
 * the tile picture lists, describe() publishes the fields and operations by name, and awake()
 * finds the sound source and the neighbouring managers. After that the families' steps can use
 * press() for feedback and lock_open() for a lock's state, while shows_answer() gathers their
 * separate checks into one answer. awake() has to come before these helpers, as they rely on the
 * references it fills.
 */
#include "puzzles/button_pass_manager.h"

#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "puzzles/mechanisms.h"

namespace tatami {

ButtonPassManager::ButtonPassManager() {
    // These are arrays of lists, which the class declares without a length, unlike its other
    // lists; here all twelve get six entries.
    for (int k = 0; k < 4; ++k) Iroiro1_Sp[k] = Iroiro2_Sp[k] = Iroiro3_Sp[k] = PictureList(6);
}

void ButtonPassManager::describe(TypeBuilder<ButtonPassManager>& t) {
    using B = ButtonPassManager;
    // `reads` is the number of entries the puzzles use, so the highest index plus one: control 3
    // of Change1_Go gives 4, and entry 7 of Change1_Sp gives 8. It can be lower than the declared
    // length, as for Tika1_Go, which has 6 entries and reads 2. Change it together with the code
    // that indexes the list.
    t.field("buttonNo", &B::buttonNo)
        .field("Tentou1_In", &B::Tentou1_In, {.reads = 8})
        .field("Tentou2_In", &B::Tentou2_In, {.reads = 6})
        .field("Tentou3_In", &B::Tentou3_In, {.reads = 6})
        .field("Tentou4_In", &B::Tentou4_In, {.reads = 6})
        .field("Omoteura_In", &B::Omoteura_In, {.reads = 6})
        .field("Candle_In", &B::Candle_In, {.reads = 4})
        .field("Sakazuki_In", &B::Sakazuki_In, {.reads = 6})
        .field("conect", &B::conect)
        .field("conect2", &B::conect2)
        .field("conect3", &B::conect3)
        .field("Button1_Go", &B::Button1_Go)
        .field("Button2_Go", &B::Button2_Go)
        .field("Button3_Go", &B::Button3_Go)
        .field("Candle_Go", &B::Candle_Go, {.reads = 4})
        .field("Sakazuki_Go", &B::Sakazuki_Go, {.reads = 6})
        // AAPush_OK judges control 3 and entries 5 and 7 of Change1_Sp, which the Change1 dials never
        // reach: a scene may leave them out, and then the confirm simply never matches.
        .field("Change1_Go", &B::Change1_Go, {.reads = 4, .short_warns = true})
        .field("Change2_Go", &B::Change2_Go, {.reads = 3})
        .field("Change3_Go", &B::Change3_Go, {.reads = 5})
        .field("Change4_Go", &B::Change4_Go, {.reads = 9})
        .field("Change4_Ok", &B::Change4_Ok)
        .field("Change5_Go", &B::Change5_Go, {.reads = 4})
        .field("Change6_Go", &B::Change6_Go, {.reads = 4})
        .field("Change7_Go", &B::Change7_Go, {.reads = 3})
        .field("Iroiro1_Go", &B::Iroiro1_Go, {.reads = 3})
        .field("Iroiro2_Go", &B::Iroiro2_Go, {.reads = 4})
        .field("Iroiro3_Go", &B::Iroiro3_Go, {.reads = 4})
        .field("Tentou1_Go", &B::Tentou1_Go, {.reads = 8})
        .field("Tentou2_Go", &B::Tentou2_Go, {.reads = 6})
        .field("Tentou3_Go", &B::Tentou3_Go, {.reads = 6})
        .field("Tentou4_Go", &B::Tentou4_Go, {.reads = 6})
        .field("Tika1_Go", &B::Tika1_Go, {.reads = 2})
        .field("Tika2_Go", &B::Tika2_Go, {.reads = 4})
        .field("Tika3_Go", &B::Tika3_Go, {.reads = 5})
        .field("Tika4_Go", &B::Tika4_Go, {.reads = 6})
        .field("Omoteura_Go", &B::Omoteura_Go, {.reads = 6})
        .field("Ok_Go", &B::Ok_Go)
        .field("Button1_Sp", &B::Button1_Sp, {.reads = 3})
        .field("Button2_Sp", &B::Button2_Sp, {.reads = 4})
        .field("Button3_Sp", &B::Button3_Sp, {.reads = 5})
        .field("Change1_Sp", &B::Change1_Sp, {.reads = 8, .short_warns = true})
        .field("Change2_Sp", &B::Change2_Sp, {.reads = 4})
        .field("Change3_Sp", &B::Change3_Sp, {.reads = 3})
        .field("Change4_Sp", &B::Change4_Sp, {.reads = 2})
        .field("Change5_Sp", &B::Change5_Sp, {.reads = 4})
        .field("Change6_Sp", &B::Change6_Sp, {.reads = 4})
        .field("Change7_Sp", &B::Change7_Sp, {.reads = 6});
    // Pointers to the member arrays let one loop register all twelve lists. The names count from 1
    // and the indexes from 0: p = 1, k = 2 registers "Iroiro2_3_Sp" for Iroiro2_Sp[2].
    PictureList(B::*iroiro[3])[4] = {&B::Iroiro1_Sp, &B::Iroiro2_Sp, &B::Iroiro3_Sp};
    for (std::size_t p = 0; p < 3; ++p)
        for (std::size_t k = 0; k < 4; ++k)
            t.field("Iroiro" + std::to_string(p + 1) + "_" + std::to_string(k + 1) + "_Sp", iroiro[p], k,
                    {.reads = p == 0 && k == 3 ? 0 : 6});  // Iroiro1 has three tiles
    t.field("push1", &B::push1)
        .field("unlock", &B::unlock)
        .field("open", &B::open)
        .field("get", &B::get)
        .field("push2", &B::push2)
        .field("fire_Oto", &B::fire_Oto)
        .field("water_Oto", &B::water_Oto);
    // Each family adds its own tap operations to the same type. A family left out here would have
    // fields but no operations registered under their names.
    describe_dials(t);
    describe_sequences(t);
    describe_toggles(t);
    describe_colours(t);
}

// When the scene is built, so an operation run before the first frame finds its neighbours.
void ButtonPassManager::awake() {
    audioSource = own_audio_source();
    // These three fields are registered too, but the lookup by name replaces whatever the scene
    // data put in them.
    conect = ObjRef(find_object("MoveManager"));
    conect2 = ObjRef(find_object("ItemManager"));
    conect3 = ObjRef(find_object("SikakeManager"));
    // The typed references are taken from the objects just found, so they must follow those
    // lookups. moves() and items() can still return null, and callers have to test for it.
    moves_ = BehaviourRef<MoveManager>(conect.get());
    items_ = BehaviourRef<ItemManager>(conect2.get());
}

// A family answers false for a lock that is not its own, so the order of the three checks does not
// affect the result.
bool ButtonPassManager::shows_answer(int lock) const {
    return dials_show_answer(lock) || tiles_show_answer(lock) || toggles_show_answer(lock);
}

std::int32_t ButtonPassManager::lock_open(int lock) const {
    const MoveManager* m = moves();
    // A missing manager or a lock outside 1 to 25 gives 0, the same as a lock that is not open.
    // The range test comes before the index, so lock 0 or 26 never reaches topen.
    return m && lock > 0 && lock < 26 ? m->topen[lock] : 0;
}

void ButtonPassManager::press(const ObjRef& look, void (ButtonPassManager::*reset)(), const Clip* click) {
    board::set_shown(look, true);
    // Returns at once and leaves the look visible until `reset` runs. `reset` therefore has to
    // hide the same overlay that was passed as `look`, or it would stay on screen.
    invoke(reset, board::kPressedLookTime);
    audioSource.play(click);
}

}  // namespace tatami
