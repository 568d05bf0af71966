#pragma once
// What each kind of field is, once: how scene data gives its value, how a replay's word sets it and
// compares with it, and how it is written as text. Every reader and writer of fields (the loader,
// the replays, the browser page's tests) goes through this one table, so a new kind is one entry.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tatami {

class Engine;
class Behaviour;
struct Picture;
struct Clip;
struct FieldInfo;
enum class FieldKind;
using PictureList = std::vector<const Picture*>;
using IntList = std::vector<std::int32_t>;

// An object field's value in scene data: a name, resolved once the scene's objects exist.
struct ObjectName {
    std::string name;
    bool none = false;  // null in the data
};
// An object list's names; "" for a null entry.
struct ObjectNames {
    std::vector<std::string> names;
};
// One field's value as scene data gives it, kept until the scene is built.
using FieldValue = std::variant<std::int32_t, float, std::string, ObjectName, ObjectNames, PictureList,
                                IntList, const Clip*, bool>;

// What is wrong with a value from scene data: the message, and the entry it is about ("/3"; "" for
// the value as a whole).
struct EntryProblems {
    void add(std::string entry, std::string message) {
        list.emplace_back(std::move(entry), std::move(message));
    }
    std::vector<std::pair<std::string, std::string>> list;
};

// A replay's word: its text, and whether it was written in double quotes.
struct FieldWord {
    const std::string& text;
    bool quoted = false;
};
// A word that does not fit the kind ("\"x\" is not an integer"): the replay's parse error.
struct WordError {
    std::string msg;
};
// How a replay's words name pictures (an id, none, or an entry of a picture list).
class WordNames {
  public:
    virtual const Picture* picture(const std::string& word) = 0;

  protected:
    ~WordNames() = default;
};

struct FieldType {
    FieldKind kind;
    const char* name;  // what a value must be, as messages say it: "an integer"
    bool list;         // its entries are read and compared one at a time: FIELD[i]
    bool quoted;       // its words and text are written in double quotes (text)
    bool json_string;  // its text is a JSON string (text and names), not a number or true/false
    // Scene data: false when `v` is not of the kind; what is wrong with it goes in `p` (nothing in
    // `p`: the value is of another kind). Pictures and clips are looked up in `e`.
    bool (*from_json)(const nlohmann::ordered_json& v, const std::string& field, Engine& e, FieldValue& out,
                      EntryProblems& p);
    // Puts a value from scene data in the field at `at`; object names are found in `objects`, and
    // object fields are left as they are without it.
    void (*assign)(void* at, const FieldValue& v, Engine* objects);
    // A replay's `set`, entry `index` of a list (-1: none given); throws WordError for a word of
    // another kind, false when the entry is past the end. Null: the kind is not set by replays.
    bool (*set)(void* at, long long index, const FieldWord& w);
    // Whether the field (entry i of a list, within size) holds what the word says; throws
    // WordError for a word of another kind.
    bool (*holds)(const void* at, std::size_t i, const FieldWord& w, WordNames& names);
    // The field (entry i of a list) as messages show it: 3, 0.5, WALL_FRONT, none, true.
    std::string (*text)(const void* at, std::size_t i);
    std::size_t (*size)(const void* at);  // a list's entries; 1 for a single value
};

// A replay word as a whole number or a finite number (nullopt when it is not one), and a number
// as messages write it (%g, never "-0").
std::optional<long long> word_int(const std::string& s);
std::optional<double> word_number(const std::string& s);
std::string number_text(double v);

// The kind's entry of the table.
const FieldType& field_type(FieldKind k);
const char* kind_name(FieldKind k);

// "MANAGER.FIELD" or "MANAGER.FIELD[i]": the behaviour and field of a named object.
struct FieldRef {
    Behaviour* beh = nullptr;
    const FieldInfo* info = nullptr;
    long long index = -1;  // -1: no index given
};
struct FieldRefError {
    std::string msg;
    bool syntax = false;  // the reference is not written as one (else it names what is not there)
};
// Throws FieldRefError.
FieldRef find_field(Engine& e, std::string_view ref);

// A field as the page's tests read it: JSON text (a number, true/false, a string for text and
// names), an entry of a list as FIELD[i]; "" when there is no such field or entry, or for a whole
// list (as a replay's expectation reads only entries).
std::string field_json(Engine& e, std::string_view ref);

}  // namespace tatami
