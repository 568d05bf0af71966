#pragma once
// ButtonPassManager: the puzzle board. Every lock puzzle but the doll stands lives here; a solved
// puzzle writes its value into the solved signal buttonNo, which a lock's open control reads.
// Puzzle state lives in the pictures of the controls, in overlays with state lists, and in
// buttonNo itself; none of it is saved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class MoveManager;
class ItemManager;
namespace board {
struct DialPuzzle;
struct LampPanel;
struct TileRow;
}  // namespace board

class ButtonPassManager : public Behaviour {
  public:
    static void describe(TypeBuilder<ButtonPassManager>& t);
    // Operations of the puzzle family files register themselves here.
    static void describe_dials(TypeBuilder<ButtonPassManager>& t);
    static void describe_sequences(TypeBuilder<ButtonPassManager>& t);
    static void describe_toggles(TypeBuilder<ButtonPassManager>& t);
    static void describe_colours(TypeBuilder<ButtonPassManager>& t);

    // --- the record, in declaration order ---
    std::int32_t buttonNo = 0;  // the solved signal and sequence progress
    IntList Tentou1_In = IntList(8);
    IntList Tentou2_In = IntList(6);
    IntList Tentou3_In = IntList(6);
    IntList Tentou4_In = IntList(6);
    IntList Omoteura_In = IntList(6);
    IntList Candle_In = IntList(4);
    IntList Sakazuki_In = IntList(6);
    ObjRef conect, conect2, conect3;  // "MoveManager", "ItemManager", "SikakeManager"
    ObjRef Button1_Go, Button2_Go, Button3_Go;
    ObjectList Candle_Go = ObjectList(4);
    ObjectList Sakazuki_Go = ObjectList(6);
    ObjectList Change1_Go = ObjectList(4);
    ObjectList Change2_Go = ObjectList(4);
    ObjectList Change3_Go = ObjectList(5);
    ObjectList Change4_Go = ObjectList(9);
    ObjRef Change4_Ok;
    ObjectList Change5_Go = ObjectList(4);
    ObjectList Change6_Go = ObjectList(4);
    ObjectList Change7_Go = ObjectList(3);
    ObjectList Iroiro1_Go = ObjectList(4);
    ObjectList Iroiro2_Go = ObjectList(4);
    ObjectList Iroiro3_Go = ObjectList(4);
    ObjectList Tentou1_Go = ObjectList(8);
    ObjectList Tentou2_Go = ObjectList(6);
    ObjectList Tentou3_Go = ObjectList(6);
    ObjectList Tentou4_Go = ObjectList(6);
    ObjectList Tika1_Go = ObjectList(6);
    ObjectList Tika2_Go = ObjectList(6);
    ObjectList Tika3_Go = ObjectList(6);
    ObjectList Tika4_Go = ObjectList(6);
    ObjectList Omoteura_Go = ObjectList(6);
    ObjRef Ok_Go;
    PictureList Button1_Sp = PictureList(5);
    PictureList Button2_Sp = PictureList(5);
    PictureList Button3_Sp = PictureList(5);
    PictureList Change1_Sp = PictureList(6);
    PictureList Change2_Sp = PictureList(6);
    PictureList Change3_Sp = PictureList(6);
    PictureList Change4_Sp = PictureList(6);
    PictureList Change5_Sp = PictureList(6);
    PictureList Change6_Sp = PictureList(4);
    PictureList Change7_Sp = PictureList(6);
    // Iroiro1_1_Sp ... Iroiro1_4_Sp: the colours of tiles 0 to 3 of Iroiro1 (and so on).
    PictureList Iroiro1_Sp[4], Iroiro2_Sp[4], Iroiro3_Sp[4];
    const Clip* push1 = nullptr;
    const Clip* unlock = nullptr;
    const Clip* open = nullptr;
    const Clip* get = nullptr;
    const Clip* push2 = nullptr;
    const Clip* fire_Oto = nullptr;
    const Clip* water_Oto = nullptr;
    AudioSource audioSource;

    ButtonPassManager();
    void awake() override;  // sound source and neighbours, ready before the first frame

    MoveManager* moves() const { return moves_.get(); }
    ItemManager* items() const { return items_.get(); }

    // --- tap operations without a number (the numbered ones are below, registered per name) ---
    void AChange4_Ok();    // judges the nine switches
    void AAPush_OK();      // judges controls 0-3 of Change1_Go against a target of its own
    void Sakazuki_Miss();  // all cups empty, buttonNo 0; 0.18 s after the sixth cup is filled
    void Candle_Miss();    // all candles out, buttonNo 0; 0.18 s after the fourth candle is lit
    void Omoteura_Miss();  // all faces back to 0; buttonNo stays

    // Whether lock `lock`'s own static puzzle shows its answer now, judged from what it shows (the
    // faces of its dials, the colours of its tiles, its lamps, its cups). A lock's open control
    // reads it beside the solved signal, so a puzzle left solved when the player backed out still
    // opens its lock on return. False for a lock whose puzzle is a sequence, the candles or a
    // confirm, and for lock 1's other panels (the faces, all off from the start, would open it
    // untouched).
    bool shows_answer(int lock) const;

    // Whether a tap on a cup pours (the cups item selected, in hand, with water in it) and a tap
    // on a candle lights it (bar slot 7 selected), on this inventory: the taps' own first test,
    // which the lint reads too (a lock whose puzzle takes no tap cannot open).
    static bool pours(const ItemManager& items);
    static bool lights(const ItemManager& items);

  private:
    // A numbered tap operation (APush_Change1_1 ... ) runs its family's step with a 0-based control
    // index: tap<&ButtonPassManager::turn_dial<board::kChange1>, 0> is APush_Change1_1. A step
    // shared by several puzzles is templated on its puzzle's table.
    using Step = void (ButtonPassManager::*)(std::size_t);
    template <Step S, std::size_t I>
    void tap() {
        (this->*S)(I);
    }
    // Registers `stem` + "1" ... `stem` + "N" for controls 0 ... N-1.
    template <Step S, std::size_t N>
    static void numbered(TypeBuilder<ButtonPassManager>& t, const char* stem) {
        numbered_ops<S>(t, stem, std::make_index_sequence<N>{});
    }
    template <Step S, std::size_t... I>
    static void numbered_ops(TypeBuilder<ButtonPassManager>& t, const char* stem, std::index_sequence<I...>) {
        (t.op(stem + std::to_string(I + 1), &ButtonPassManager::tap<S, I>), ...);
    }

    // What the board reads of its neighbours; none when a neighbour is missing.
    std::int32_t lock_open(int lock) const;  // t1open ... t25open of MoveManager

    // The pressed look: show the overlay, schedule its reset, play the click.
    void press(const ObjRef& look, void (ButtonPassManager::*reset)(), const Clip* click);

    // dials.cpp, colours.cpp, toggles.cpp: shows_answer for each family; false for another lock
    bool dials_show_answer(int lock) const;
    bool tiles_show_answer(int lock) const;
    bool toggles_show_answer(int lock) const;
    // dials.cpp
    template <const board::DialPuzzle& D>
    void turn_dial(std::size_t n);
    void Change4_Change(std::size_t chenge4No);
    void CHANGE4_MODORU();
    void CHANGE1_MODORU();

    // sequences.cpp
    bool press_panel(const ObjRef& panel, const PictureList& pics, std::size_t entry,
                     void (ButtonPassManager::*reset)());
    template <const auto& P>
    void press_button(std::size_t n);
    template <const auto& P>
    void rest_button();
    template <const auto& G>
    void press_tika(std::size_t n);
    template <const auto& G>
    void hide_tika();

    // toggles.cpp
    void Sakazuki_Pour(std::size_t n);
    void Sakazuki_Change(std::size_t sakazukiNo);
    void Candle_Light(std::size_t n);
    void Candle_Change(std::size_t candleNo);
    template <const board::LampPanel& P>
    void switch_lamp(std::size_t n);
    void Omoteura_Change(std::size_t OmoteuraNo);

    // colours.cpp
    template <const board::TileRow& R>
    void turn_tile(std::size_t n);
    template <const board::TileRow& R>
    void check_row();

    BehaviourRef<MoveManager> moves_;
    BehaviourRef<ItemManager> items_;
};

}  // namespace tatami
