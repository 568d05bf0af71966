#pragma once
// A read-only view of the lock table and the fade passages for the data checks (lint).
#include <cstdint>
#include <string_view>
#include <vector>

namespace tatami {
class MoveManager;
class ItemManager;
}  // namespace tatami

namespace tatami::sequences {

struct LockTarget {
    int lock;               // N of AButton_Pass_OpenN
    std::string_view view;  // the view shown once it opens
    // What else the lock waits for beside its puzzle's answer (nullptr: nothing), on the record.
    bool (*further)(const MoveManager&, const ItemManager&) = nullptr;
};
std::vector<LockTarget> lock_targets();

// What the doll stands must hold for lock 15, stand 1 first, as Kokesi_In values.
std::vector<std::int32_t> doll_answer();

// Where the first fade chain carries the player at its midpoint: from the view on screen then.
struct FadePassage {
    std::string_view from, to;
};
std::vector<FadePassage> fade_passages();

}  // namespace tatami::sequences
