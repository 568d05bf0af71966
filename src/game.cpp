#include "game.h"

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
}

}  // namespace tatami
