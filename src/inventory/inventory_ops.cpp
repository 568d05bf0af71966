#include "inventory/item_manager.h"

namespace tatami {

// Pickup, selection, the close-up and item use.
void ItemManager::describe_items(TypeBuilder<ItemManager>&) {}

void ItemManager::frame_upkeep(float) {}

}  // namespace tatami
