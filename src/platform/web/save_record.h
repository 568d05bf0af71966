#pragma once
// The browser's save as one record: the text the web store keeps in IndexedDB, written whole by
// one transaction per frame that changed something, so a write is all or nothing by itself.
//
//   {"format": 1, "seed": "<16 hex digits>", "count": N, "sum": "<16 hex digits>",
//    "keys": {"KEY_T1OPEN": 1, ...}}
//
// `count` is how many keys the record holds and `sum` is Store::content_sum(seed) over them (the
// same integrity sum the desktop save keeps), so a record that was cut short, edited or mixed with
// another is found at load. Plain C++: tested natively, used by platform/web/web_store.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/store.h"

namespace tatami {

struct SaveRecord {
    std::uint64_t seed = 0;
    std::vector<std::pair<std::string, std::int32_t>> keys;
};

// The record of what `store` holds now, with its `seed`, into `out` (its storage reused).
void encode_save_record(const Store& store, std::uint64_t seed, std::string& out);

// Reads a record. false with `error` saying what is wrong ("not JSON: ...", "the sum does not
// match", ...) for anything but a whole, consistent record of this format.
bool decode_save_record(std::string_view text, SaveRecord& record, std::string& error);

}  // namespace tatami
