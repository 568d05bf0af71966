#pragma once
// The save as a file the player keeps: a game carried from a phone to a desktop and back, or kept
// through a cleared browser. The same small text file on every platform:
//
//   {
//    "tatami": "save",
//    "format": 1,
//    "seed": "<16 hex digits>",
//    "count": N,
//    "sum": "<16 hex digits>",
//    "keys": {"KEY_DATE2": 1, "KEY_T1OPEN": 0, ...}
//   }
//
// `count` is how many keys it holds and `sum` the save's integrity sum over them (Store::entry_hash
// added to the seed, as the desktop save and the browser's record keep it), so a file cut short,
// edited or mixed with another is refused. A file without the "tatami": "save" mark is another
// program's; a format above this one's is a newer version's. Reading a file never changes a store:
// replace_store() does that, and only for a file that read whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/store.h"

namespace tatami {

inline constexpr int kSaveFileFormat = 1;
inline constexpr std::size_t kSaveFileMaxBytes = 64 * 1024;  // the game's record is about 2 KB
inline constexpr std::size_t kSaveFileMaxKeys = 1024;

// The file of what `store` holds now.
std::string encode_save_file(const Store& store, std::uint64_t seed);
std::string encode_save_file(const Entries& keys, std::uint64_t seed);

enum class SaveFileFault {
    None,
    TooLarge,  // far larger than any save
    Foreign,   // not a tatami save file (not JSON, or no "tatami": "save" mark)
    Newer,     // a newer version's format
    Damaged,   // a tatami save file whose content does not hold together
};

struct SaveFileRead {
    SaveFileFault fault = SaveFileFault::None;
    std::string error;  // for the player: what is wrong with it ("its sum does not match its keys")
    Entries keys;       // the file's keys, when it read whole
    bool ok() const { return fault == SaveFileFault::None; }
};
SaveFileRead decode_save_file(std::string_view text);

// Whether `keys` hold a game that was started (the title's mark, "KEY_DATE2" = 1): an import over
// one asks first.
bool holds_a_game(const Entries& keys);

// Puts the file's keys in place of everything `store` holds, as one change (a new game's deletion,
// then each key), written by the next flush.
void replace_store(Store& store, const Entries& keys);

}  // namespace tatami
