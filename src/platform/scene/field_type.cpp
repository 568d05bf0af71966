/*
 * Lets callers read, change, compare and print a behaviour's fields through a bare pointer, with
 * one constant table row per field kind supplying the functions. Scene data takes two steps:
 * from_json checks it and makes a FieldValue, then assign stores that value in the field, which is
 * when object names are looked up. Typed words go straight to the field through set, or are
 * compared with it by holds. Bad words throw WordError, while bad scene data makes from_json
 * return false or adds to the problem list. find_field resolves a written reference to a
 * behaviour, field and index, and field_json prints what it finds.
 */
#include "platform/scene/field_type.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"

namespace tatami {

using json = nlohmann::ordered_json;

std::optional<long long> word_int(const std::string& s) {
    // strtoll leaves end at the start of an empty word, which is also its finish, so without this
    // test an empty word would pass as 0.
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // The number has to use up the whole word: "12" gives 12, but for "12x" end stops at the x and
    // nothing is returned.
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> word_number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod also accepts "inf" and "nan", and returns infinity for a number too large for a
    // double, so a full parse is not enough and the value must be finite too.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string number_text(double v) {
    char b[64];
    // Minus zero compares equal to 0 and is replaced, so it prints as "0" and not "-0". %g keeps
    // six significant digits: 0.25 gives "0.25", 1234567 gives "1.23457e+06".
    std::snprintf(b, sizeof b, "%g", v == 0 ? 0.0 : v);
    return b;
}

namespace {

// T has to be the exact type the field is declared with, since the void pointer carries nothing to
// check it against. The table row of the field's kind is what fixes T.
template <class T>
T& at_(void* at) {
    return *static_cast<T*>(at);
}
template <class T>
const T& at_(const void* at) {
    return *static_cast<const T*>(at);
}
// The bound for a list index. The holds and text functions of the list kinds index without
// checking, so a caller compares with this first, as field_json does.
template <class L>
std::size_t list_size(const void* at) {
    return at_<L>(at).size();
}
// A single value counts as one entry, and its text and holds ignore the index they are given.
std::size_t one(const void*) {
    return 1;
}

// Words as the kinds read them.
std::int32_t int_word(const FieldWord& w) {
    auto v = word_int(w.text);
    // A quoted word is text even when its characters are digits, so "5" in quotes is refused here.
    if (!v || w.quoted) throw WordError{"\"" + w.text + "\" is not an integer"};
    return static_cast<std::int32_t>(*v);
}
// An expected integer may also be written true / false (1 / 0).
long long int_or_flag_word(const FieldWord& w) {
    if (w.text == "true" || w.text == "false") return w.text == "true";
    // Only holds comes through this function. The set of an integer field calls int_word directly,
    // so true can be compared with such a field but not written to it.
    return int_word(w);
}
// The result stays a double. The holds of a number field allows a difference of 0.0001 from it,
// because 0.1 stored as a float is not equal to 0.1 as a double.
double number_word(const FieldWord& w) {
    auto v = word_number(w.text);
    if (!v || w.quoted) throw WordError{"\"" + w.text + "\" is not a number"};
    return *v;
}
// The result refers to the text inside the word, so it lasts no longer than the word does.
const std::string& text_word(const FieldWord& w) {
    if (!w.quoted) throw WordError{"text values are written in double quotes"};
    return w.text;
}
bool flag_word(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw WordError{"\"" + text + "\" is not true or false"};
}
// An empty reference reads as the word none, so comparing a field with none tests that it refers
// to nothing.
std::string object_text(const ObjRef& r) {
    return r.get() ? r->name : "none";
}
template <class T>
std::string name_text(const T* p) {
    return p ? p->name : "none";
}

// Scene data's lists: every entry read by `entry`, which reports what is wrong with it at its index.
template <class L, class F>
bool json_list(const json& v, L& out, F entry) {
    // A value that is not an array fails without adding a problem, so the caller has only the
    // false result to report from.
    if (!v.is_array()) return false;
    // Stops at the first entry refused and leaves the earlier ones in out, so callers fill a local
    // list and pass it on only after true. The entry at index 2 is given the path "/2".
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!entry(v[i], "/" + std::to_string(i), out)) return false;
    return true;
}

// Rows are found by kind, so their order is free. Within a row, assign takes from the FieldValue
// the same type that from_json put there; the two must change together. A null set means the kind
// cannot be changed by a typed word, so test it before calling. When set is present, false means
// the list has no such entry. json_string tells field_json whether the text needs JSON quotes.
const FieldType kTypes[] = {
    {
        .kind = FieldKind::Int,
        .name = "an integer",
        .list = false,
        .quoted = false,
        .json_string = false,
        .from_json =
            [](const json& v, const std::string& field, Engine&, FieldValue& out, EntryProblems& p) {
                if (!v.is_number_integer()) return false;
                auto x = v.get<std::int64_t>();
                // The value is read at 64 bits first, so 2147483648 is reported here and not
                // wrapped to a negative number by the cast below.
                if (x < INT32_MIN || x > INT32_MAX) {
                    p.add("", field + " is outside 32-bit integers");
                    return false;
                }
                // The cast selects the 32-bit alternative of the FieldValue, which is the one
                // assign asks for.
                out = static_cast<std::int32_t>(x);
                return true;
            },
        .assign = [](void* at, const FieldValue& v,
                     Engine*) { at_<std::int32_t>(at) = std::get<std::int32_t>(v); },
        .set =
            [](void* at, long long, const FieldWord& w) {
                // The word is converted before anything is stored, so a WordError leaves the field
                // with its old value.
                at_<std::int32_t>(at) = int_word(w);
                return true;
            },
        .holds = [](const void* at, std::size_t, const FieldWord& w,
                    WordNames&) { return at_<std::int32_t>(at) == int_or_flag_word(w); },
        .text = [](const void* at, std::size_t) { return std::to_string(at_<std::int32_t>(at)); },
        .size = one,
    },
    {
        .kind = FieldKind::Float,
        .name = "a number",
        .list = false,
        .quoted = false,
        .json_string = false,
        .from_json =
            [](const json& v, const std::string&, Engine&, FieldValue& out, EntryProblems&) {
                // Whole numbers count too: 2 in the data is read as 2.0.
                if (!v.is_number()) return false;
                out = v.get<float>();
                return true;
            },
        .assign = [](void* at, const FieldValue& v, Engine*) { at_<float>(at) = std::get<float>(v); },
        .set =
            [](void* at, long long, const FieldWord& w) {
                at_<float>(at) = static_cast<float>(number_word(w));
                return true;
            },
        .holds = [](const void* at, std::size_t, const FieldWord& w,
                    WordNames&) { return std::fabs(at_<float>(at) - number_word(w)) <= 1e-4; },
        .text = [](const void* at, std::size_t) { return number_text(at_<float>(at)); },
        .size = one,
    },
    {
        .kind = FieldKind::Text,
        .name = "text",
        .list = false,
        .quoted = true,
        .json_string = true,
        .from_json =
            [](const json& v, const std::string&, Engine&, FieldValue& out, EntryProblems&) {
                if (!v.is_string()) return false;
                out = v.get<std::string>();
                return true;
            },
        .assign = [](void* at, const FieldValue& v,
                     Engine*) { at_<std::string>(at) = std::get<std::string>(v); },
        .set =
            [](void* at, long long, const FieldWord& w) {
                at_<std::string>(at) = text_word(w);
                return true;
            },
        .holds = [](const void* at, std::size_t, const FieldWord& w,
                    WordNames&) { return at_<std::string>(at) == text_word(w); },
        .text = [](const void* at, std::size_t) { return at_<std::string>(at); },
        .size = one,
    },
    {
        .kind = FieldKind::Object,
        .name = "an object name",
        .list = false,
        .quoted = false,
        .json_string = true,
        .from_json =
            [](const json& v, const std::string&, Engine&, FieldValue& out, EntryProblems&) {
                if (v.is_null()) {
                    // The flag marks a null in the data, so assign clears the reference without
                    // looking up a name.
                    out = ObjectName{"", true};
                    return true;
                }
                if (!v.is_string()) return false;
                // Only the name is kept, so the object need not exist yet when the JSON is read. A
                // name that matches nothing is not noticed at this step.
                out = ObjectName{v.get<std::string>()};
                return true;
            },
        .assign =
            [](void* at, const FieldValue& v, Engine* objects) {
                // Names can be resolved only through an engine, so without one the field keeps its
                // value. The kinds that hold no object references ignore this pointer.
                if (!objects) return;
                const ObjectName& n = std::get<ObjectName>(v);
                at_<ObjRef>(at) = n.none ? ObjRef() : ObjRef(objects->find(n.name));
            },
        .set = nullptr,
        .holds = [](const void* at, std::size_t, const FieldWord& w,
                    WordNames&) { return object_text(at_<ObjRef>(at)) == w.text; },
        .text = [](const void* at, std::size_t) { return object_text(at_<ObjRef>(at)); },
        .size = one,
    },
    {
        .kind = FieldKind::ObjectList,
        .name = "a list of object names",
        .list = true,
        .quoted = false,
        .json_string = true,
        .from_json =
            [](const json& v, const std::string&, Engine&, FieldValue& out, EntryProblems& p) {
                ObjectNames l;
                bool ok = json_list(v, l.names, [&](const json& e, std::string entry, auto& names) {
                    if (e.is_null()) {
                        // An empty name stands for null until assign runs. That is why an empty
                        // string in the data is refused below: it would be taken for a null.
                        names.emplace_back();
                    } else if (e.is_string() && !e.get<std::string>().empty()) {
                        names.push_back(e.get<std::string>());
                    } else {
                        p.add(std::move(entry), "must be an object name or null");
                        return false;
                    }
                    return true;
                });
                if (ok) out = std::move(l);
                return ok;
            },
        .assign =
            [](void* at, const FieldValue& v, Engine* objects) {
                if (!objects) return;
                // The new list is built in full and then replaces the old one. It gets one
                // reference per name, nulls included, so positions in the field match those in the
                // data.
                ObjectList l;
                for (auto& n : std::get<ObjectNames>(v).names)
                    l.push_back(n.empty() ? ObjRef() : ObjRef(objects->find(n)));
                at_<ObjectList>(at) = std::move(l);
            },
        .set = nullptr,
        .holds = [](const void* at, std::size_t i, const FieldWord& w,
                    WordNames&) { return object_text(at_<ObjectList>(at)[i]) == w.text; },
        .text = [](const void* at, std::size_t i) { return object_text(at_<ObjectList>(at)[i]); },
        .size = list_size<ObjectList>,
    },
    {
        .kind = FieldKind::PictureList,
        .name = "a list of picture ids",
        .list = true,
        .quoted = false,
        .json_string = true,
        // An unknown picture is reported and the rest still read (lint lists them all).
        .from_json =
            [](const json& v, const std::string&, Engine& e, FieldValue& out, EntryProblems& p) {
                PictureList pics;
                bool ok = json_list(v, pics, [&](const json& j, std::string entry, PictureList& l) {
                    if (j.is_null()) {
                        l.push_back(nullptr);
                    } else if (!j.is_string()) {
                        p.add(std::move(entry), "must be a picture id or null");
                        return false;
                    } else if (const Picture* pic = e.pictures().get(j.get<std::string>())) {
                        l.push_back(pic);
                    } else {
                        p.add(std::move(entry), "no picture \"" + j.get<std::string>() + "\"");
                        // The null holds the place of the unknown picture, so later entries keep
                        // their index: in a list of three with a bad second id, the third stays at
                        // index 2. Since reading goes on, from_json returns true here, and a
                        // caller has to look at the problems as well as the result.
                        l.push_back(nullptr);
                    }
                    return true;
                });
                if (ok) out = std::move(pics);
                return ok;
            },
        .assign = [](void* at, const FieldValue& v,
                     Engine*) { at_<PictureList>(at) = std::get<PictureList>(v); },
        .set = nullptr,
        .holds = [](const void* at, std::size_t i, const FieldWord& w,
                    WordNames& names) { return at_<PictureList>(at)[i] == names.picture(w.text); },
        .text = [](const void* at, std::size_t i) { return name_text(at_<PictureList>(at)[i]); },
        .size = list_size<PictureList>,
    },
    {
        .kind = FieldKind::IntList,
        .name = "a list of integers",
        .list = true,
        .quoted = false,
        .json_string = false,
        .from_json =
            [](const json& v, const std::string&, Engine&, FieldValue& out, EntryProblems& p) {
                IntList ints;
                bool ok = json_list(v, ints, [&](const json& j, std::string entry, IntList& l) {
                    if (!j.is_number_integer()) {
                        p.add(std::move(entry), "must be an integer");
                        return false;
                    }
                    l.push_back(j.get<std::int32_t>());
                    return true;
                });
                if (ok) out = std::move(ints);
                return ok;
            },
        .assign = [](void* at, const FieldValue& v, Engine*) { at_<IntList>(at) = std::get<IntList>(v); },
        .set =
            [](void* at, long long index, const FieldWord& w) {
                auto v = word_int(w.text);
                // An index of -1 means the reference had no [i]. Single integers are written one
                // entry at a time, so that is an error and not a request to replace the list.
                if (index < 0 || !v) throw WordError{"set LIST[i] INTEGER"};
                IntList& l = at_<IntList>(at);
                // Writing does not grow the list: with three entries, index 3 returns false and
                // changes nothing. The sign was tested above, so the cast cannot turn -1 into a
                // huge index.
                if (static_cast<std::size_t>(index) >= l.size()) return false;
                l[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(*v);
                return true;
            },
        .holds = [](const void* at, std::size_t i, const FieldWord& w,
                    WordNames&) { return at_<IntList>(at)[i] == int_or_flag_word(w); },
        .text = [](const void* at, std::size_t i) { return std::to_string(at_<IntList>(at)[i]); },
        .size = list_size<IntList>,
    },
    {
        .kind = FieldKind::Sound,
        .name = "a sound clip id",
        .list = false,
        .quoted = false,
        .json_string = true,
        .from_json =
            [](const json& v, const std::string&, Engine& e, FieldValue& out, EntryProblems& p) {
                if (v.is_null()) {
                    // The null is given its type so that it selects the clip alternative of the
                    // FieldValue, the one assign reads.
                    out = static_cast<const Clip*>(nullptr);
                    return true;
                }
                if (!v.is_string()) return false;
                const Clip* c = e.clips().get(v.get<std::string>());
                if (!c) {
                    // The path is empty because the problem lies in the field's own value, not in
                    // an entry of a list. Unlike an unknown picture in a list, an unknown clip
                    // makes the read fail.
                    p.add("", "no sound clip \"" + v.get<std::string>() + "\" in data/sounds");
                    return false;
                }
                out = c;
                return true;
            },
        .assign = [](void* at, const FieldValue& v,
                     Engine*) { at_<const Clip*>(at) = std::get<const Clip*>(v); },
        .set = nullptr,
        .holds = [](const void* at, std::size_t, const FieldWord& w,
                    WordNames&) { return name_text(at_<const Clip*>(at)) == w.text; },
        .text = [](const void* at, std::size_t) { return name_text(at_<const Clip*>(at)); },
        .size = one,
    },
    {
        .kind = FieldKind::Bool,
        .name = "true or false",
        .list = false,
        .quoted = false,
        .json_string = false,
        .from_json =
            [](const json& v, const std::string&, Engine&, FieldValue& out, EntryProblems&) {
                // Numbers are not taken as flags: 1 or 0 in the data is refused.
                if (!v.is_boolean()) return false;
                out = v.get<bool>();
                return true;
            },
        .assign = [](void* at, const FieldValue& v, Engine*) { at_<SharedFlag>(at).set(std::get<bool>(v)); },
        .set =
            [](void* at, long long, const FieldWord& w) {
                // A field of this kind is a SharedFlag and not a plain bool, so it is read and
                // written through get and set.
                at_<SharedFlag>(at).set(flag_word(w.text));
                return true;
            },
        .holds =
            [](const void* at, std::size_t, const FieldWord& w, WordNames&) {
                // flag_word receives only the characters and cannot see quotes, so a quoted word
                // has to be refused before the call.
                if (w.quoted) throw WordError{"\"" + w.text + "\" is not true or false"};
                return at_<SharedFlag>(at).get() == flag_word(w.text);
            },
        .text = [](const void* at,
                   std::size_t) { return std::string(at_<SharedFlag>(at).get() ? "true" : "false"); },
        .size = one,
    },
};

}  // namespace

// The reference points into the constant table, so it can be kept for as long as the program runs.
const FieldType& field_type(FieldKind k) {
    for (const FieldType& t : kTypes)
        if (t.kind == k) return t;
    std::abort();  // every kind has its entry (the table test reads them all)
}

// The name is a phrase with its article, such as "an integer", ready to be put into a message.
const char* kind_name(FieldKind k) {
    return field_type(k).name;
}

// Resolves "Board.cells[2]" to the behaviour on Board that has the field cells, with index 2;
// without brackets the index is -1. Whether the field is a list, and whether the index is within
// it, is left to the caller. The errors thrown with true are for a reference that is badly
// written; the two without it are for an object or field that was not found.
FieldRef find_field(Engine& e, std::string_view ref) {
    const std::string s(ref);
    auto dot = s.find('.');
    // The split is at the first dot, so an object whose name contains a dot cannot be reached this
    // way. A dot at the start would leave the object name empty.
    if (dot == std::string::npos || dot == 0) throw FieldRefError{"\"" + s + "\" is not MANAGER.FIELD", true};
    std::string obj = s.substr(0, dot), field = s.substr(dot + 1);
    long long index = -1;
    if (auto lb = field.find('['); lb != std::string::npos) {
        if (field.back() != ']') throw FieldRefError{"\"" + s + "\": a list entry is FIELD[i]", true};
        // For "cells[2]" the bracket is at 5 and the size is 8, so the length is 8 - 5 - 2 = 1 and
        // the piece is "2". The check for a closing bracket comes first because it keeps this
        // subtraction from going below zero. Empty brackets give an empty piece, which word_int
        // refuses.
        auto i = word_int(field.substr(lb + 1, field.size() - lb - 2));
        if (!i || *i < 0) throw FieldRefError{"\"" + s + "\": the index must be a whole number", true};
        index = *i;
        field = field.substr(0, lb);
    }
    SceneObject* o = e.find(obj);
    if (!o) throw FieldRefError{"expected an object named \"" + obj + "\", got none"};
    // The first behaviour with a field of this name wins, so a field of the same name on a later
    // behaviour of the object is hidden.
    for (auto& b : o->behaviours)
        if (const FieldInfo* f = b->type().field(field)) return FieldRef{b.get(), f, index};
    throw FieldRefError{"expected \"" + obj + "\" to carry a field \"" + field + "\", got none"};
}

// Gives an empty result for whatever cannot be read. A text field that is itself empty gives a
// pair of quotes, so the two cases can be told apart.
std::string field_json(Engine& e, std::string_view ref) {
    FieldRef f;
    try {
        f = find_field(e, ref);
    } catch (const FieldRefError&) {
        return "";
    }
    const FieldType& t = *f.info->type;
    const void* at = f.info->ptr(*f.beh);
    // A list needs an index and a single value must not have one, so both "M.cells" for a list and
    // "M.score[0]" for a number give an empty result. The size is compared only once the index is
    // known to be at least 0.
    if (t.list != (f.index >= 0) || (t.list && static_cast<std::size_t>(f.index) >= t.size(at))) return "";
    std::string text = t.text(at, t.list ? static_cast<std::size_t>(f.index) : 0);
    // dump adds the quotes and escapes; numbers and flags are already valid JSON as they stand. An
    // empty object reference comes out as the string "none", not as null.
    return t.json_string ? json(text).dump() : text;
}

}  // namespace tatami
