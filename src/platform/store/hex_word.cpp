/*
 * Writes a 64-bit word as fixed-width hex text and reads it back, refusing upper-case digits and
 * other lengths.
 */
#include "platform/store/hex_word.h"

#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace tatami {

std::string hex_word(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

bool parse_hex_word(const nlohmann::json& j, std::uint64_t& v) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() != 16) return false;
    v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        // Each digit moves the earlier ones up four bits: 1 and then f give 31.
        v = v << 4 | static_cast<std::uint64_t>(d);
    }
    return true;
}

}  // namespace tatami
