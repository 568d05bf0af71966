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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Where the player's save files go and come from (the settings' "Save to a file" and "Load from a
// file"): on the desktop a file in the home folder, in the browser a download and the file picker.
class SaveFilePort {
  public:
    virtual ~SaveFilePort() = default;
    // Hands `text` to the player as a file; false when it could not be kept.
    virtual bool keep(const std::string& text) = 0;
    // Asks the player for a file; its text comes through take(), at once or on a later frame.
    virtual void ask() = 0;
    // The text of the file the player chose, once: true with `text`, or true with `error` when it
    // could not be read; false while none has come.
    virtual bool take(std::string& text, std::string& error) = 0;
};

// For the headless game and the tests: files kept in memory, and files offered as if chosen.
class RecordingSaveFiles : public SaveFilePort {
  public:
    bool keep(const std::string& text) override {
        kept.push_back(text);
        return keeps;
    }
    void ask() override { ++asked; }
    bool take(std::string& text, std::string& error) override {
        if (!chosen && !unreadable) return false;
        text = chosen.value_or("");
        error = unreadable.value_or("");
        chosen.reset();
        unreadable.reset();
        return true;
    }
    std::vector<std::string> kept;
    bool keeps = true;
    int asked = 0;
    std::optional<std::string> chosen;      // the next file take() hands over
    std::optional<std::string> unreadable;  // or why it could not be read
};

}  // namespace tatami
