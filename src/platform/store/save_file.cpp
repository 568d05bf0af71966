/*
 * Turns a store's entries into a JSON save text and back. Encoding writes a seed, a key count and
 * a sum over the entries; decoding recomputes the count and sum and refuses the text when either
 * differs. Checks run from the outside in (size, kind of file, format, header fields, keys,
 * totals), and the first to fail decides the fault reported. Decoding touches no store: the caller
 * passes the keys to replace_store itself.
 */
#include "platform/store/save_file.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/store/hex_word.h"

namespace tatami {
namespace {

// The store's keys are the game's names: capitals, digits and underscores.
bool key_name(std::string_view k) {
    // Lower case is refused too: KEY_1 passes and Key_1 does not.
    if (k.empty() || k.size() > 64) return false;
    for (char c : k)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

SaveFileRead refused(SaveFileFault f, std::string why) {
    SaveFileRead r;
    r.fault = f;
    r.error = std::move(why);
    return r;
}

// The keys of a file that is a tatami save of this format; its count and sum are checked after.
SaveFileRead read_keys(const nlohmann::json& keys) {
    SaveFileRead r;
    if (keys.size() > kSaveFileMaxKeys)
        return refused(SaveFileFault::Damaged,
                       "it holds " + std::to_string(keys.size()) + " keys, far more than a save");
    for (auto& [k, v] : keys.items()) {
        if (!key_name(k))
            return refused(SaveFileFault::Damaged,
                           "it holds a key that is none of the game's (" + k.substr(0, 40) + ")");
        // The integer test comes first, since get would throw on text; 1.5 is refused here as
        // well.
        if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
            return refused(SaveFileFault::Damaged,
                           "key " + k + " does not hold a whole number the game keeps");
        r.keys.emplace_back(k, static_cast<std::int32_t>(v.get<std::int64_t>()));
    }
    return r;
}

}  // namespace

std::string encode_save_file(const Entries& keys, std::uint64_t seed) {
    nlohmann::ordered_json j;
    // The sum starts at the seed and wraps modulo 2^64. Addition makes it independent of order, so
    // decoding may walk the keys in another order than they were written.
    std::uint64_t sum = seed;
    nlohmann::ordered_json k = nlohmann::ordered_json::object();
    for (auto& [name, value] : keys) {
        k[name] = value;
        sum += Store::entry_hash(name, value);
    }
    j["tatami"] = "save";
    j["format"] = kSaveFileFormat;
    j["seed"] = hex_word(seed);
    // Names must be unique: a repeated one would be counted twice here but stored once in the
    // object, and decoding would refuse the file.
    j["count"] = keys.size();
    j["sum"] = hex_word(sum);
    j["keys"] = std::move(k);
    return j.dump(1) + "\n";
}

std::string encode_save_file(const Store& store, std::uint64_t seed) {
    return encode_save_file(store.entries(), seed);
}

SaveFileRead decode_save_file(std::string_view text) {
    if (text.size() > kSaveFileMaxBytes)
        return refused(SaveFileFault::TooLarge, "the file is " + std::to_string(text.size()) +
                                                    " bytes, far larger than a tatami save");
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test treats as a foreign file.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("tatami") || j["tatami"] != "save")
        return refused(SaveFileFault::Foreign, "it is not a tatami save file");
    const nlohmann::json& format = j.value("format", nlohmann::json());
    if (!format.is_number_integer() || format.get<std::int64_t>() < 1)
        return refused(SaveFileFault::Damaged, "it has no format version");
    // Tested before the other fields, so a later format that lays them out differently is reported
    // as newer and not as damaged.
    if (format.get<std::int64_t>() > kSaveFileFormat)
        return refused(SaveFileFault::Newer, "a newer version of tatami made it (format " + format.dump() +
                                                 "; this one reads up to " + std::to_string(kSaveFileFormat) +
                                                 ")");
    std::uint64_t seed = 0, sum = 0;
    if (!parse_hex_word(j.value("seed", nlohmann::json()), seed) ||
        !parse_hex_word(j.value("sum", nlohmann::json()), sum))
        return refused(SaveFileFault::Damaged, "its seed or sum is not 16 hex digits");
    // An absent field becomes null here and fails the type test below.
    const nlohmann::json& count = j.value("count", nlohmann::json());
    const nlohmann::json& keys = j.value("keys", nlohmann::json());
    if (!count.is_number_integer() || !keys.is_object())
        return refused(SaveFileFault::Damaged, "it has no key count or no keys");
    SaveFileRead r = read_keys(keys);
    if (!r.ok()) return r;
    if (count.get<std::int64_t>() != static_cast<std::int64_t>(r.keys.size()))
        return refused(SaveFileFault::Damaged,
                       "it holds " + std::to_string(r.keys.size()) + " keys where it says " + count.dump());
    std::uint64_t got = seed;
    for (auto& [k, v] : r.keys) got += Store::entry_hash(k, v);
    if (got != sum) return refused(SaveFileFault::Damaged, "its sum does not match its keys");
    return r;
}

bool holds_a_game(const Entries& keys) {
    for (auto& [k, v] : keys)
        if (k == "KEY_DATE2" && v == 1) return true;
    return false;
}

void replace_store(Store& store, const Entries& keys) {
    // Emptying first keeps old keys that the new entries lack from surviving. The old record is
    // gone from here on, so the entries must be decoded and checked before the call.
    store.delete_all();
    for (auto& [k, v] : keys) store.set(k, v);
}

}  // namespace tatami
