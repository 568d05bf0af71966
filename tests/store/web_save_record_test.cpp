// The browser's save record (platform/web/save_record.h): what a store holds comes back whole, and
// a record that is cut, edited, mixed or of another kind is refused with a reason, never half-read.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/save_record.h"

namespace tatami {
namespace {

// Gives the encoder's text for the listed keys under the given seed; the tests below spoil this
// text by plain string edits.
std::string record_of(std::initializer_list<std::pair<const char*, int>> keys, std::uint64_t seed) {
    MemoryStore s;
    for (auto& [k, v] : keys) s.set(k, v);
    std::string text;
    encode_save_record(s, seed, text);
    return text;
}

TEST(WebSaveRecord, WhatIsWrittenReadsBack) {
    MemoryStore s;
    s.set("KEY_T1OPEN", 1);
    s.set("wallNo", -7);
    s.set("big", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    s.set("small", -2147483647 - 1);
    s.set("gone", 3);
    s.delete_all();  // an absent key is not written
    s.set("KEY_T1OPEN", 1);
    s.set("wallNo", -7);
    s.set("big", 2147483647);
    s.set("small", -2147483647 - 1);
    std::string text;
    // The seed begins with a zero digit, so it comes back equal only if its full width of 16
    // digits survives the text.
    encode_save_record(s, 0x0123456789abcdefull, text);
    SaveRecord r;
    std::string error;
    ASSERT_TRUE(decode_save_record(text, r, error)) << error;
    EXPECT_EQ(r.seed, 0x0123456789abcdefull);
    MemoryStore back;
    for (auto& [k, v] : r.keys) back.set(k, v);
    EXPECT_EQ(back.entries().size(), 4u);
    EXPECT_EQ(back.get("wallNo", 0), -7);
    EXPECT_EQ(back.get("big", 0), 2147483647);
    EXPECT_EQ(back.get("small", 0), -2147483647 - 1);
    EXPECT_FALSE(back.find("gone"));
    EXPECT_EQ(back.content_sum(r.seed), s.content_sum(r.seed));
}

// An empty "keys" object is valid, unlike the record further down whose "keys" field is missing.
TEST(WebSaveRecord, EmptyStoreIsARecordToo) {
    SaveRecord r;
    std::string error;
    EXPECT_TRUE(decode_save_record(record_of({}, 5), r, error)) << error;
    EXPECT_TRUE(r.keys.empty());
}

TEST(WebSaveRecord, DamagedRecordsAreRefusedWithAReason) {
    const std::string good = record_of({{"KEY_A", 1}, {"KEY_B", 2}}, 42);
    // Changes the first match in a copy of the good record. The patterns have no spaces, so they
    // depend on the encoder's compact output; if one is not found, replace throws
    // std::out_of_range and the test ends there.
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    // Two of the numbers would slip through a careless conversion: 2.5 cut to an integer is 2, the
    // original value, so the sum would match again, and 4294967296 is 2^32, which wraps to 0. Both
    // must be refused for their type or range.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "not JSON"},
        {"empty", "", "not JSON"},
        {"not an object", "[1,2]", "format 1"},
        {"another format", edit("\"format\":1", "\"format\":2"), "format 1"},
        {"a value edited", edit("\"KEY_B\":2", "\"KEY_B\":3"), "sum does not match"},
        {"a key renamed", edit("\"KEY_B\"", "\"KEY_C\""), "sum does not match"},
        {"a key dropped", edit(",\"KEY_B\":2", ""), "holds 1 keys where it says 2"},
        {"a value not an integer", edit("\"KEY_B\":2", "\"KEY_B\":2.5"), "32-bit integer"},
        {"a value out of range", edit("\"KEY_B\":2", "\"KEY_B\":4294967296"), "32-bit integer"},
        {"a text value", edit("\"KEY_B\":2", "\"KEY_B\":\"2\""), "32-bit integer"},
        {"a bad sum", edit("\"sum\":\"", "\"sum\":\"x"), "16 hex digits"},
        {"no keys", edit("\"keys\":{", "\"other\":{"), "no keys"},
    };
    for (const auto& c : cases) {
        SaveRecord r;
        std::string error;
        EXPECT_FALSE(decode_save_record(c.text, r, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // Another save's keys under this save's seed: the sums differ.
    std::string mixed = record_of({{"KEY_A", 1}, {"KEY_B", 2}}, 43);
    SaveRecord r;
    std::string error;
    // The 8 steps over the characters of "seed":" to the first of the 16 digits. Keys and count
    // are the same in both records, so after the swap the sum made under seed 43 stands beside
    // seed 42, and nothing but the sum can tell.
    auto seed_at = mixed.find("\"seed\":\"") + 8;
    mixed.replace(seed_at, 16, good.substr(good.find("\"seed\":\"") + 8, 16));
    EXPECT_FALSE(decode_save_record(mixed, r, error));
}

}  // namespace
}  // namespace tatami
