#include "game.h"

#include <string>

#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "puzzles/button_pass_manager.h"

namespace tatami {

// An object the managers look up by name and never read ("SikakeManager").
class Placeholder : public Behaviour {
  public:
    static void describe(TypeBuilder<Placeholder>&) {}
};

void register_game(Registry& r) {
    r.add<MoveManager>("MoveManager");
    r.add<ItemManager>("ItemManager");
    r.add<ButtonPassManager>("ButtonPassManager");
    r.add<Placeholder>("Placeholder");
    register_title(r);
    register_ads(r);
    register_player(r);
    // The keys: the arrows turn and back out as their controls do, 1 .. 0 select the bar's slots.
    r.bind_key(KeyAction::Left, "MoveManager.PushButtonLeft");
    r.bind_key(KeyAction::Right, "MoveManager.PushButtonRight");
    r.bind_key(KeyAction::Back, "MoveManager.PushButtonBack");
    for (int slot = 1; slot <= 10; ++slot)
        r.bind_key(static_cast<KeyAction>(static_cast<int>(KeyAction::Slot1) + slot - 1),
                   "ItemManager.PushItem" + std::to_string(slot) + "sentaku");
}

}  // namespace tatami
