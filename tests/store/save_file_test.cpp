// The save as a file the player keeps: a played record goes out and comes back whole, and every
// kind of bad file (damaged, another program's, a newer version's, far too large) is refused with
// its reason, changing nothing.
#include "platform/store/save_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace tatami {
namespace {

// A game in the middle: started, three items, two locks open, one flag left at 0.
MemoryStore played() {
    // The store holds seven keys: the start key, five raised in the loop and one at 0. The count
    // check and the bad-file cases below rely on that number, so a key added here changes their
    // expectations too.
    MemoryStore s;
    s.set("KEY_DATE2", 1);
    for (const char* k : {"KEY_HAVEITEM1", "KEY_HAVEITEM2", "KEY_HAVEITEM7", "KEY_T1OPEN", "KEY_T2OPEN"})
        s.set(k, 1);
    // A key stored as 0 is still an entry and counts towards the seven. The case of an edited
    // value turns this one to 1.
    s.set("KEY_T3OPEN", 0);
    return s;
}

TEST(SaveFile, APlayedRecordGoesOutAndComesBackWhole) {
    MemoryStore s = played();
    std::string text = encode_save_file(s, 0x0123456789abcdefull);
    SaveFileRead r = decode_save_file(text);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.keys, s.entries());
    EXPECT_TRUE(holds_a_game(r.keys));

    // Into a store that held another game: exactly the file's keys, written by one flush.
    MemoryStore other;
    other.set("KEY_DATE2", 1);
    other.set("KEY_T9OPEN", 1);
    // This flush clears the dirty mark, so the dirty() seen after replace_store comes from the
    // replacement itself. It also shows that replace_store leaves the flush to its caller.
    other.flush();
    replace_store(other, r.keys);
    EXPECT_EQ(other.entries(), s.entries());
    // The file never mentions this key, so it goes away only if the old content is removed;
    // writing the file's keys over it would leave lock 9 open.
    EXPECT_EQ(other.find("KEY_T9OPEN"), std::nullopt);
    EXPECT_TRUE(other.dirty());
    other.flush();
    EXPECT_FALSE(other.dirty());
}

TEST(SaveFile, IsASmallTextFileWithItsMarkFormatAndSum) {
    MemoryStore s = played();
    std::string text = encode_save_file(s, 42);
    EXPECT_LT(text.size(), 1024u);
    nlohmann::json j = nlohmann::json::parse(text);
    EXPECT_EQ(j["tatami"], "save");
    EXPECT_EQ(j["format"], kSaveFileFormat);
    EXPECT_EQ(j["count"], 7);
    // The sum is text of fixed width, which is why the bad cases can break it by its digits as
    // well as by its value.
    EXPECT_EQ(j["sum"].get<std::string>().size(), 16u);
    EXPECT_EQ(j["keys"]["KEY_T2OPEN"], 1);
    EXPECT_FALSE(holds_a_game(decode_save_file(encode_save_file(MemoryStore(), 7)).keys));
}

// Each bad file: how it is made from a good one, the fault, and a word of the reason.
struct Bad {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The good file
    // comes in by value, and each case spoils its own copy.
    std::string (*make)(nlohmann::ordered_json good);
    SaveFileFault fault;
    const char* says;
};

// Replaces one top-level field and leaves the rest as it was, the sum included. Changes inside
// "keys" are made by the cases themselves.
std::string edit(nlohmann::ordered_json j, const char* key, nlohmann::ordered_json v) {
    j[key] = std::move(v);
    return j.dump();
}

// Each case expects one particular reason, so the table also fixes the order of the checks where a
// file has several faults. Format 2 must be told as newer, while a format that is text counts as
// damage.
const Bad kBad[] = {
    {"empty", [](nlohmann::ordered_json) { return std::string(); }, SaveFileFault::Foreign,
     "not a tatami save"},
    {"not JSON", [](nlohmann::ordered_json) { return std::string("KEY_DATE2=1\n"); }, SaveFileFault::Foreign,
     "not a tatami save"},
    {"cut short",
     [](nlohmann::ordered_json j) {
         // Half of the text is an object that never closes. It does not parse, so its mark cannot
         // be read and the fault is Foreign, not Damaged.
         std::string t = j.dump(1);
         return t.substr(0, t.size() / 2);
     },
     SaveFileFault::Foreign, "not a tatami save"},
    {"a JSON list", [](nlohmann::ordered_json) { return std::string("[1, 2, 3]"); }, SaveFileFault::Foreign,
     "not a tatami save"},
    {"another program's JSON",
     [](nlohmann::ordered_json) { return std::string(R"({"name": "notes", "keys": {}})"); },
     SaveFileFault::Foreign, "not a tatami save"},
    {"another mark", [](nlohmann::ordered_json j) { return edit(j, "tatami", "settings"); },
     SaveFileFault::Foreign, "not a tatami save"},
    {"the browser's own record (no mark)",
     [](nlohmann::ordered_json j) {
         j.erase("tatami");
         return j.dump();
     },
     SaveFileFault::Foreign, "not a tatami save"},
    {"a newer format", [](nlohmann::ordered_json j) { return edit(j, "format", 2); }, SaveFileFault::Newer,
     "newer version"},
    {"no format", [](nlohmann::ordered_json j) { return edit(j, "format", "1"); }, SaveFileFault::Damaged,
     "format"},
    {"a value edited",
     [](nlohmann::ordered_json j) {
         // Seven keys still match the count of 7 and the value is a legal flag, so the sum alone
         // gives the edit away.
         j["keys"]["KEY_T3OPEN"] = 1;
         return j.dump();
     },
     SaveFileFault::Damaged, "sum does not match"},
    {"a key added",
     [](nlohmann::ordered_json j) {
         // Now eight keys stand against a count of 7. The sum is wrong as well, but the expected
         // reason is the count, which therefore has to be compared first.
         j["keys"]["KEY_T17OPEN"] = 1;
         return j.dump();
     },
     SaveFileFault::Damaged, "keys where it says"},
    {"a key dropped and the count mended",
     [](nlohmann::ordered_json j) {
         // Six keys and a count of 6 agree, which takes the file past the count check and leaves
         // the fault to the sum.
         j["keys"].erase("KEY_T2OPEN");
         j["count"] = 6;
         return j.dump();
     },
     SaveFileFault::Damaged, "sum does not match"},
    {"the sum not hex", [](nlohmann::ordered_json j) { return edit(j, "sum", "zzzzzzzzzzzzzzzz"); },
     SaveFileFault::Damaged, "16 hex digits"},
    {"no seed",
     [](nlohmann::ordered_json j) {
         j.erase("seed");
         return j.dump();
     },
     SaveFileFault::Damaged, "16 hex digits"},
    {"keys not an object",
     [](nlohmann::ordered_json j) { return edit(j, "keys", nlohmann::ordered_json::array()); },
     SaveFileFault::Damaged, "no keys"},
    {"a value that is text",
     [](nlohmann::ordered_json j) {
         j["keys"]["KEY_T1OPEN"] = "1";
         return j.dump();
     },
     SaveFileFault::Damaged, "KEY_T1OPEN"},
    {"a value past 32 bits",
     [](nlohmann::ordered_json j) {
         // This is 2^32 + 1, which cut to 32 bits becomes 1, the value the key had before. A
         // reader that narrows before checking the range would find count and sum both right and
         // accept the file.
         j["keys"]["KEY_T1OPEN"] = 4294967297LL;
         return j.dump();
     },
     SaveFileFault::Damaged, "KEY_T1OPEN"},
    {"a key that is none of the game's",
     [](nlohmann::ordered_json j) {
         // The count is off by one here too, yet the reason must be the name: keys are checked
         // against the game's own before they are counted.
         j["keys"]["../../etc/passwd"] = 1;
         return j.dump();
     },
     SaveFileFault::Damaged, "none of the game's"},
    {"far too large", [](nlohmann::ordered_json j) { return j.dump() + std::string(kSaveFileMaxBytes, ' '); },
     SaveFileFault::TooLarge, "far larger"},
};

TEST(SaveFile, EveryKindOfBadFileIsRefusedWithItsReasonAndChangesNothing) {
    MemoryStore s = played();
    auto good = nlohmann::ordered_json::parse(encode_save_file(s, 99));
    for (const Bad& b : kBad) {
        SCOPED_TRACE(b.what);
        SaveFileRead r = decode_save_file(b.make(good));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.fault, b.fault);
        EXPECT_NE(r.error.find(b.says), std::string::npos) << r.error;
        // A refused file hands back no keys at all, even when the fault is found late, as with a
        // wrong sum, so a caller has nothing half-read to put into a store.
        EXPECT_TRUE(r.keys.empty());
    }
}

}  // namespace
}  // namespace tatami
