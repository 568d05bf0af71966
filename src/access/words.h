#pragma once
// The words the accessible list speaks, in both languages: the drawn strings of
// data/strings/<lang>.json (item names, hints, settings) and the spoken ones of
// data/strings/spoken/<lang>.json (view names, control names, puzzle states, clues), read once at
// start. A text may hold {1}, {2} (filled by the caller) and {key} (another text of the same
// language, "{item.name.3}").
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "player/language.h"

namespace tatami::access {

class Words {
  public:
    // Reads the four files under `data_dir`; false with every problem in `why` (file and reason).
    bool load(const std::filesystem::path& data_dir, std::string& why);
    // The text of `key` in `l` as written, or an empty string.
    const std::string& raw(player::Language l, std::string_view key) const;
    bool has(player::Language l, std::string_view key) const { return !raw(l, key).empty(); }
    // The text with {1}, {2} ... replaced by `args` and {key} by that text.
    std::string say(player::Language l, std::string_view key,
                    std::initializer_list<std::string_view> args = {}) const;
    // The same for a text given as it is.
    std::string fill(player::Language l, std::string_view text,
                     std::initializer_list<std::string_view> args) const;
    // Puts a text in (tests, and a caller without files).
    void put(player::Language l, std::string key, std::string text) {
        text_[l][std::move(key)] = std::move(text);
    }

  private:
    std::map<std::string, std::string, std::less<>> text_[player::kLanguages];
};

}  // namespace tatami::access
