#pragma once
// MoveManager: the navigation manager of the game scene. It owns which view is on screen (wallNo),
// places the view atlas, turns and backs out, runs the hotspots, opens the locks, the timed fade,
// door and book chains and the ending. Its lock flags and boat flags are part of the saved record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "platform/store/store.h"
#include "progress/keys.h"
#include "progress/record.h"

namespace tatami {

class ItemManager;
class ButtonPassManager;

class MoveManager : public Behaviour {
  public:
    static void describe(TypeBuilder<MoveManager>& t);
    // The operations of the other navigation and sequence files register themselves here.
    static void describe_navigation(TypeBuilder<MoveManager>& t);  // navigation/
    static void describe_sequences(TypeBuilder<MoveManager>& t);   // sequences/

    // --- the record, in declaration order ---
    std::int32_t topen[progress::kLockFlags + 1] = {};  // t1open ... t25open, index = lock number; saved
    std::int32_t hune_In = 0;                           // boat progress 0, 1, 2; not saved
    std::int32_t huneOk_In = 0;                         // boat prepared; saved
    std::int32_t kakure_In = 0;                         // saved; nothing else reads it
    std::int32_t BGM_In = 0;                            // music choice
    std::int32_t NoBack_In = 0;                         // 1 while a fade chain runs
    std::int32_t Back2_In = 0;                          // set by AAABack2, read by nothing
    AudioSource audioSource;                            // taken when the scene is built
    std::int32_t door = 0;                              // given by the scene; read by the review step
    std::string wallNo;                                 // the view on screen; set only by the code
    ObjRef move;                                        // carries the view atlas
    ObjRef LeftRightBack;                               // bar of the turn and back controls
    // Where the upkeep puts LeftRightBack: x on a wall view, x on a close-up, y.
    static constexpr float kBarWallX = 0, kBarCloseX = -500, kBarY = -170;
    ObjRef conect, conect2, conect3;  // "SikakeManager", "ItemManager", "ButtonPassManager"
    ObjRef Clear_fadeout, Clear_fadein;
    ObjRef BGM, BGM2;
    ObjRef Title_Clear, OPENURL_Gamen, Congratulation;
    ObjRef DoorMove_Go;
    ObjRef No_Back;
    ObjRef Fade_Go, Fade2_Go, Book1_Go;
    ObjRef PMove_Go;
    ObjRef T2open_Go, Hune_Go, T15open_Go, T15open2_Go, PMoon_Go;
    PictureList DoorMove_Sp = PictureList(6);
    PictureList Fade_Sp = PictureList(14);
    PictureList Fade2_Sp = PictureList(14);
    PictureList Book1_Sp = PictureList(10);
    const Clip* unlock = nullptr;
    const Clip* open = nullptr;
    const Clip* get = nullptr;
    const Clip* push1 = nullptr;
    const Clip* push2 = nullptr;
    const Clip* lastunlock = nullptr;
    const Clip* tetugousi_Oto = nullptr;
    const Clip* clearsong = nullptr;
    const Clip* book_Oto = nullptr;
    const Clip* Gi_Oto = nullptr;
    const Clip* Kusa_Oto = nullptr;
    const Clip* hanmo_Oto = nullptr;
    const Clip* kogu_Oto = nullptr;
    const Clip* husuma_Oto = nullptr;

    // --- scene build, scene start and frame ---
    void awake() override;  // the record, store keys, sound source, neighbours: ready for any early operation
    void start() override;
    void update(float dt) override;

    // --- view atlas ---
    void Display();

    // --- resets ---
    void All();

    // --- turning and backing out (navigation/) ---
    void PushButtonRight();
    void PushButtonLeft();
    void PushButtonBack();
    // One operation per row of the hotspot table, registered under the row's name.
    template <std::size_t Row>
    void hotspot();
    void AButton_Move();
    void AAABack2();

    // --- locks, timed chains and the ending (sequences/) ---
    template <int Lock>
    void AButton_Pass_Open();  // AButton_Pass_Open1 ... AButton_Pass_Open17
    template <int Chain, int Step>
    void fade_step();  // chain 1: AAAFADE_0, FADE_1 ... FADE_26; chain 2: AAAFADE2_0, FADE2_1 ...
    void AAAFADE_0();
    void AAAFADE2_0();
    template <int Step>
    void door_step();  // MOVE_1 ... MOVE_5
    void AAPush_Book1_1();
    void AAPush_Book1_2();
    void AApushButton_Door();
    void CLEAR_Display();
    void congratulation();
    void OPENURL();
    void AAPush_Another();
    void AAPush_Review();
    void AABgmOnOff();

    // The progress objects the upkeep shows while their test holds (the painting's open hollow, the
    // boat made ready, the doll box open), read-only for the data checks (lint).
    struct ShownObject {
        ObjRef MoveManager::*object;
        bool (*shown)(const MoveManager&);
    };
    static std::vector<ShownObject> shown_objects();

    // Finds the inventory and the board by name (when the scene is built; the data checks, which
    // build a scene without starting it, call it to ask the hotspots' tests).
    void find_neighbours();

    // Typed views of conect2 and conect3, found when the scene is built; read as none if those end.
    ItemManager* items() const { return items_.get(); }
    ButtonPassManager* board() const { return board_.get(); }

  private:
    void save_record();
    BehaviourRef<ItemManager> items_;
    BehaviourRef<ButtonPassManager> board_;
    progress::BoundRecord record_;  // the lock flags, the hidden room and the boat (progress::move_record)
    // Cached index of wallNo in the atlas, so the frame does no string comparison: recomputed
    // only when wallNo changes.
    std::string cached_wall_;
    int cached_cell_ = -1;

  public:
    // The atlas cell index of wallNo (-1 when it names no cell); cheap when wallNo is unchanged.
    int wall_cell();
};

}  // namespace tatami
