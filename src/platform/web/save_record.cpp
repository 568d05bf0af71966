/*
 * Turns a store's content into JSON text and back. Decoding checks the syntax and format first,
 * then the types, and last the count and sum, which need all the keys read. The record is filled
 * along the way, so its content counts only when the result is true.
 */
#include "platform/web/save_record.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/store/hex_word.h"

namespace tatami {
namespace {

// Written and checked through this constant, but the refusal message spells the number out itself.
constexpr int kFormat = 1;

}  // namespace

void encode_save_record(const Store& store, std::uint64_t seed, std::string& out) {
    nlohmann::json keys = nlohmann::json::object();
    for (auto& [k, v] : store.entries()) keys[k] = v;
    nlohmann::json j = {{"format", kFormat},
                        {"seed", hex_word(seed)},
                        {"count", store.present_count()},
                        {"sum", hex_word(store.content_sum(seed))},
                        {"keys", std::move(keys)}};
    out = j.dump();
}

bool decode_save_record(std::string_view text, SaveRecord& record, std::string& error) {
    // With exceptions off, bad syntax gives a discarded value instead of throwing.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not a readable record (not JSON)";
        return false;
    }
    if (!j.is_object() || !j.contains("format") || j["format"] != kFormat) {
        error = "not a save record of format 1";
        return false;
    }
    std::uint64_t sum = 0;
    if (!parse_hex_word(j.value("seed", nlohmann::json()), record.seed) ||
        !parse_hex_word(j.value("sum", nlohmann::json()), sum)) {
        error = "its seed or sum is not 16 hex digits";
        return false;
    }
    // A missing member comes back as null, which fails the type tests below.
    const nlohmann::json& count = j.value("count", nlohmann::json());
    const nlohmann::json& keys = j.value("keys", nlohmann::json());
    if (!count.is_number_integer() || !keys.is_object()) {
        error = "it has no key count or no keys";
        return false;
    }
    record.keys.clear();
    std::uint64_t got = record.seed;
    for (auto& [k, v] : keys.items()) {
        // Compared at 64 bits before narrowing: 2147483648 is refused, not wrapped to -2147483648.
        if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            error = "key " + k + " does not hold a 32-bit integer";
            return false;
        }
        auto value = static_cast<std::int32_t>(v.get<std::int64_t>());
        // Keys come back in JSON order, not id order; addition gives the same sum either way.
        got += Store::entry_hash(k, value);
        record.keys.emplace_back(k, value);
    }
    // With a count of 3 and two keys, this reports the mismatch before the sum is compared.
    if (count.get<std::int64_t>() != static_cast<std::int64_t>(record.keys.size())) {
        error = "it holds " + std::to_string(record.keys.size()) + " keys where it says " + count.dump();
        return false;
    }
    if (got != sum) {
        error = "its sum does not match its keys";
        return false;
    }
    return true;
}

}  // namespace tatami
