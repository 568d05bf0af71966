#pragma once
// The seed and the integrity sum of a save, as both saves write them: 16 lower-case hex digits.
// The desktop's save file and the browser's record share these so they read and write alike.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tatami {

// `v` as 16 lower-case hex digits, leading zeros kept.
std::string hex_word(std::uint64_t v);

// Reads what hex_word wrote: false for anything but a string of exactly 16 lower-case hex digits.
bool parse_hex_word(const nlohmann::json& j, std::uint64_t& v);

}  // namespace tatami
