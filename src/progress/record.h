#pragma once
// A manager's part of the progress record, described once: each stored field (a 0/1 flag of the
// manager, by the name it is registered under) with its store key, in the order the record is
// written. The manager binds its table when its scene is built, then loads and saves through it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/store.h"

namespace tatami {
class Behaviour;
}

namespace tatami::progress {

struct StoredField {
    std::string field;  // the manager's registered field ("t3open", "haveItem7", "isu_In")
    std::string key;    // its store key ("KEY_T3OPEN")
};
using RecordTable = std::vector<StoredField>;

// A table bound to one manager and its store: the keys interned and the fields found once, so
// saving every frame looks up nothing.
class BoundRecord {
  public:
    // Interns every key in table order and finds every field in the manager's registered type;
    // a field that is not an integer of that type is a fault of the table (std::logic_error).
    void bind(const RecordTable& table, Behaviour& manager, Store& s);
    // Only a stored 1 raises a flag; anything else leaves the field as it was.
    void load(const Store& s) const;
    // Every field to its key, in table order (a key that keeps its value is no change).
    void save(Store& s) const;
    // Every stored field back to 0 (a new game); the store is written by the next save.
    void clear() const;

  private:
    std::vector<std::pair<KeyId, std::int32_t*>> entries_;
};

// Each manager's stored fields, in the order its record is written and read.
const RecordTable& move_record();   // t1open ... t25open, then kakure_In and huneOk_In
const RecordTable& item_record();   // haveItem1 ... haveItem30, then the object flags in store order
const RecordTable& title_record();  // Date2

}  // namespace tatami::progress
