#include "navigation/move_manager.h"

#include <array>

#include "inventory/item_manager.h"
#include "navigation/atlas.h"
#include "platform/scene/engine.h"
#include "progress/keys.h"
#include "progress/record.h"
#include "puzzles/button_pass_manager.h"

namespace tatami {

void MoveManager::describe(TypeBuilder<MoveManager>& t) {
    for (int i = 1; i <= progress::kLockFlags; ++i)
        t.field("t" + std::to_string(i) + "open", &MoveManager::topen, static_cast<std::size_t>(i));
    t.field("hune_In", &MoveManager::hune_In)
        .field("huneOk_In", &MoveManager::huneOk_In)
        .field("kakure_In", &MoveManager::kakure_In)
        .field("BGM_In", &MoveManager::BGM_In)
        .field("NoBack_In", &MoveManager::NoBack_In)
        .field("Back2_In", &MoveManager::Back2_In)
        .field("door", &MoveManager::door)
        .field("wallNo", &MoveManager::wallNo, {.scene = false})
        .field("move", &MoveManager::move)
        .field("LeftRightBack", &MoveManager::LeftRightBack)
        .field("conect", &MoveManager::conect)
        .field("conect2", &MoveManager::conect2)
        .field("conect3", &MoveManager::conect3)
        .field("Clear_fadeout", &MoveManager::Clear_fadeout)
        .field("Clear_fadein", &MoveManager::Clear_fadein)
        .field("BGM", &MoveManager::BGM)
        .field("BGM2", &MoveManager::BGM2)
        .field("Title_Clear", &MoveManager::Title_Clear)
        .field("OPENURL_Gamen", &MoveManager::OPENURL_Gamen)
        .field("Congratulation", &MoveManager::Congratulation)
        .field("DoorMove_Go", &MoveManager::DoorMove_Go)
        .field("No_Back", &MoveManager::No_Back)
        .field("Fade_Go", &MoveManager::Fade_Go)
        .field("Fade2_Go", &MoveManager::Fade2_Go)
        .field("Book1_Go", &MoveManager::Book1_Go)
        .field("PMove_Go", &MoveManager::PMove_Go)
        .field("T2open_Go", &MoveManager::T2open_Go)
        .field("Hune_Go", &MoveManager::Hune_Go)
        .field("T15open_Go", &MoveManager::T15open_Go)
        .field("T15open2_Go", &MoveManager::T15open2_Go)
        .field("PMoon_Go", &MoveManager::PMoon_Go)
        .field("DoorMove_Sp", &MoveManager::DoorMove_Sp, {.reads = 6})
        .field("Fade_Sp", &MoveManager::Fade_Sp, {.reads = 14})
        .field("Fade2_Sp", &MoveManager::Fade2_Sp, {.reads = 14})
        .field("Book1_Sp", &MoveManager::Book1_Sp, {.reads = 10})
        .field("unlock", &MoveManager::unlock)
        .field("open", &MoveManager::open)
        .field("get", &MoveManager::get)
        .field("push1", &MoveManager::push1)
        .field("push2", &MoveManager::push2)
        .field("lastunlock", &MoveManager::lastunlock)
        .field("tetugousi_Oto", &MoveManager::tetugousi_Oto)
        .field("clearsong", &MoveManager::clearsong)
        .field("book_Oto", &MoveManager::book_Oto)
        .field("Gi_Oto", &MoveManager::Gi_Oto)
        .field("Kusa_Oto", &MoveManager::Kusa_Oto)
        .field("hanmo_Oto", &MoveManager::hanmo_Oto)
        .field("kogu_Oto", &MoveManager::kogu_Oto)
        .field("husuma_Oto", &MoveManager::husuma_Oto);
    t.op("Display", &MoveManager::Display).op("All", &MoveManager::All);
    describe_navigation(t);
    describe_sequences(t);
}

// The scene-start routine's look-ups and the restored record, as soon as every object of the scene
// exists: an operation run before the first frame (a script's call, a binding) finds its keys,
// sound source and neighbours, and reads the stored locks.
void MoveManager::awake() {
    wallNo.reserve(32);
    cached_wall_.reserve(32);
    // 1. restore the saved flags: only a stored 1 raises one.
    record_.bind(progress::move_record(), *this, services().store);
    record_.load(services().store);
    // 2. own sound source; 3. neighbours by name.
    audioSource = own_audio_source();
    find_neighbours();
}

void MoveManager::find_neighbours() {
    conect2 = ObjRef(find_object("ItemManager"));
    conect3 = ObjRef(find_object("ButtonPassManager"));
    items_ = BehaviourRef<ItemManager>(conect2.get());
    board_ = BehaviourRef<ButtonPassManager>(conect3.get());
}

void MoveManager::start() {
    // 4. and 5. always open on the front wall.
    wallNo = "WALL_FRONT";
    Display();
}

int MoveManager::wall_cell() {
    if (wallNo != cached_wall_) {
        cached_wall_ = wallNo;
        cached_cell_ = atlas::find(wallNo);
    }
    return cached_cell_;
}

void MoveManager::Display() {
    int cell = wall_cell();
    if (cell < 0) return;  // not a view of the atlas: stay where we are
    if (SceneObject* m = move.get()) {
        const atlas::Cell& c = atlas::kCells[static_cast<std::size_t>(cell)];
        m->set_pos(-atlas::kCellWidth * static_cast<float>(c.column),
                   atlas::kRowY[static_cast<std::size_t>(c.row)], 0);
    }
}

void MoveManager::save_record() {
    record_.save(services().store);
}

namespace {
void show(const ObjRef& r, bool on) {
    if (SceneObject* o = r.get()) o->set_shown(on);
}
// 6.-8. of the upkeep: the progress objects and the test each is shown by.
constexpr std::array<MoveManager::ShownObject, 4> kShownObjects{{
    {&MoveManager::T2open_Go, [](const MoveManager& m) { return m.topen[2] == 1; }},
    {&MoveManager::Hune_Go, [](const MoveManager& m) { return m.huneOk_In == 1; }},
    {&MoveManager::T15open_Go, [](const MoveManager& m) { return m.topen[15] == 1; }},
    {&MoveManager::T15open2_Go, [](const MoveManager& m) { return m.topen[15] == 1; }},
}};

void place(const ObjRef& r, float x, float y) {
    if (SceneObject* o = r.get()) o->set_pos(x, y, 0);
}
}  // namespace

void MoveManager::update(float) {
    static const int niwa = atlas::find("NIWA");
    int cell = wall_cell();
    // 1. the moon stands over the garden only while "NIWA" is on screen.
    place(PMoon_Go, cell == niwa ? 0.f : 2000.f, 312);
    // 2. the lock and boat flags go to the store every frame (only changes reach the disk).
    save_record();
    // 3. the turn and back bar: fully on screen on a wall view, slid aside on a close-up.
    place(LeftRightBack, atlas::is_wall(cell) ? kBarWallX : kBarCloseX, kBarY);
    // 4. music; 5. the blocker while a fade chain runs; 6.-8. progress objects.
    show(BGM, BGM_In == 0);
    show(BGM2, BGM_In != 0);
    show(No_Back, NoBack_In == 1);
    for (const ShownObject& o : kShownObjects) show(this->*o.object, o.shown(*this));
}

std::vector<MoveManager::ShownObject> MoveManager::shown_objects() {
    return {kShownObjects.begin(), kShownObjects.end()};
}

void MoveManager::All() {
    record_.clear();  // the locks, the hidden room and the boat
}

}  // namespace tatami
