#pragma once
// ButtonPassManager: the puzzle board. Every lock puzzle but the doll stands lives here; a solved
// puzzle writes its value into the solved signal buttonNo, which a lock's open control reads.
// Puzzle state lives in the pictures of the controls, in overlays with state lists, and in
// buttonNo itself; none of it is saved.
#include <cstdint>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class MoveManager;
class ItemManager;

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
    void start() override;

    MoveManager* moves() const { return moves_.get(); }
    ItemManager* items() const { return items_.get(); }

private:
    BehaviourRef<MoveManager> moves_;
    BehaviourRef<ItemManager> items_;
};

}  // namespace tatami
