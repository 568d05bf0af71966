// Every kind of field, through the one table the loader, the replays and the page's tests use: a
// value read from scene data, written as text, set from a replay word, compared with words, and
// answered as JSON to the page (list entries as FIELD[i]). One case per kind.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

#include "support/test_game.h"

namespace tatami {
namespace {

class Every : public Behaviour {
  public:
    static void describe(TypeBuilder<Every>& t) {
        t.field("count", &Every::count)
            .field("speed", &Every::speed)
            .field("label", &Every::label)
            .field("target", &Every::target)
            .field("others", &Every::others)
            .field("pics", &Every::pics)
            .field("ints", &Every::ints)
            .field("clip", &Every::clip)
            .field("flag", &Every::flag);
    }
    std::int32_t count = 0;
    float speed = 0;
    std::string label;
    ObjRef target;
    ObjectList others;
    PictureList pics;
    IntList ints;
    const Clip* clip = nullptr;
    SharedFlag flag;
};

// A word as a replay line writes it: "\"a b\"" is quoted.
struct Word {
    explicit Word(const char* w) : quoted(w[0] == '"') {
        text = quoted ? std::string(w + 1, std::strlen(w) - 2) : w;
    }
    std::string text;
    bool quoted;
    FieldWord word() const { return {text, quoted}; }
};

struct KindCase {
    FieldKind kind;
    const char* field;
    const char* json;       // scene data's value
    const char* text;       // entry 1 of a list, or the value, as messages show it
    const char* page;       // the same as the page's tests read it (JSON)
    const char* set;        // a replay's `set` word (nullptr: the kind is not set by replays)
    const char* after_set;  // the text after it
    const char* holds;      // a word the field then holds
    const char* other;      // a word it does not hold
    const char* bad;        // a word of another kind (nullptr: every word is a name)
    const char* wrong;      // scene data of another kind
};

const KindCase kCases[] = {
    {FieldKind::Int, "count", "7", "7", "7", "-3", "-3", "-3", "true", "\"3\"", "1.5"},
    {FieldKind::Float, "speed", "0.25", "0.25", "0.25", "1.5", "1.5", "1.50005", "1.6", "x", "\"x\""},
    {FieldKind::Text, "label", "\"hi\"", "hi", "\"hi\"", "\"a b\"", "a b", "\"a b\"", "\"a\"", "a", "3"},
    {FieldKind::Object, "target", "\"Target\"", "Target", "\"Target\"", nullptr, "Target", "Target", "none",
     nullptr, "3"},
    {FieldKind::ObjectList, "others", "[null, \"Target\"]", "Target", "\"Target\"", nullptr, "Target",
     "Target", "none", nullptr, "\"Target\""},
    {FieldKind::PictureList, "pics", "[\"a\", \"b\"]", "b", "\"b\"", nullptr, "b", "b", "a", nullptr, "[3]"},
    {FieldKind::IntList, "ints", "[4, 5, 6]", "5", "5", "9", "9", "9", "5", "x", "[1, \"x\"]"},
    {FieldKind::Sound, "clip", "\"beep\"", "beep", "\"beep\"", nullptr, "beep", "beep", "none", nullptr,
     "\"no_clip\""},
    {FieldKind::Bool, "flag", "true", "true", "true", "false", "false", "false", "true", "maybe", "1"},
};

// Pictures by id, as a replay's words name them.
struct Pictures final : WordNames {
    explicit Pictures(Engine& e) : e(e) {}
    const Picture* picture(const std::string& w) override {
        return w == "none" ? nullptr : e.pictures().get(w);
    }
    Engine& e;
};

struct FieldKinds : ::testing::Test {
    test::TestGame g{test::fixture_data()};
    Every* every = nullptr;
    FieldKinds() {
        g.engine->registry().add<Every>("Every");
        g.engine->add_object("Target", nullptr);
        every =
            static_cast<Every*>(g.engine->add_behaviour(*g.engine->add_object("Holder", nullptr), "Every"));
    }
    const FieldInfo& info(const KindCase& c) {
        const FieldInfo* f = every->type().field(c.field);
        if (!f) throw std::runtime_error(std::string("no field ") + c.field);
        return *f;
    }
    // Reads the case's scene data into the field, as the loader does.
    void read(const KindCase& c) {
        const FieldInfo& f = info(c);
        FieldValue v;
        EntryProblems p;
        ASSERT_TRUE(f.type->from_json(nlohmann::ordered_json::parse(c.json), f.name, *g.engine, v, p))
            << c.field;
        EXPECT_TRUE(p.list.empty()) << c.field;
        f.type->assign(f.ptr(*every), v, g.engine);
    }
    std::string ref(const KindCase& c, bool entry) {
        return std::string("Holder.") + c.field + (entry ? "[1]" : "");
    }
};

TEST_F(FieldKinds, EveryKindHasItsCaseAndItsOwnEntry) {
    std::set<FieldKind> cased;
    for (const KindCase& c : kCases) {
        cased.insert(c.kind);
        EXPECT_EQ(info(c).kind, c.kind) << c.field;
        EXPECT_EQ(info(c).type, &field_type(c.kind)) << c.field;
        EXPECT_EQ(field_type(c.kind).kind, c.kind) << c.field;
    }
    for (int k = 0; k <= static_cast<int>(FieldKind::Bool); ++k)
        EXPECT_TRUE(cased.count(static_cast<FieldKind>(k))) << "no case for kind " << k;
    EXPECT_EQ(every->type().fields.size(), std::size(kCases));
}

TEST_F(FieldKinds, SceneDataIsReadWrittenAsTextAndAnsweredToThePage) {
    for (const KindCase& c : kCases) {
        read(c);
        const FieldInfo& f = info(c);
        const FieldType& t = *f.type;
        const std::size_t i = t.list ? 1 : 0;
        EXPECT_EQ(t.text(f.ptr(*every), i), c.text) << c.field;
        EXPECT_EQ(field_json(*g.engine, ref(c, t.list)), c.page) << c.field;
        // The other form of reference answers nothing: a whole list, or an entry of a single value.
        EXPECT_EQ(field_json(*g.engine, ref(c, !t.list)), "") << c.field;
    }
    EXPECT_EQ(field_json(*g.engine, "Holder.ints[3]"), "") << "past the end";
    EXPECT_EQ(field_json(*g.engine, "Holder.others[0]"), "\"none\"");
    EXPECT_EQ(field_json(*g.engine, "Holder.nothing"), "");
    EXPECT_EQ(field_json(*g.engine, "Nobody.count"), "");
}

TEST_F(FieldKinds, SceneDataOfAnotherKindIsRefused) {
    for (const KindCase& c : kCases) {
        const FieldInfo& f = info(c);
        FieldValue v;
        EntryProblems p;
        EXPECT_FALSE(f.type->from_json(nlohmann::ordered_json::parse(c.wrong), f.name, *g.engine, v, p))
            << c.field;
    }
}

TEST_F(FieldKinds, ReplayWordsSetAndCompare) {
    Pictures names(*g.engine);
    for (const KindCase& c : kCases) {
        read(c);
        const FieldInfo& f = info(c);
        const FieldType& t = *f.type;
        void* at = f.ptr(*every);
        const std::size_t i = t.list ? 1 : 0;
        EXPECT_EQ(t.set != nullptr, c.set != nullptr) << c.field;
        if (c.set) {
            EXPECT_TRUE(t.set(at, t.list ? 1 : -1, Word(c.set).word())) << c.field;
        }
        EXPECT_EQ(t.text(at, i), c.after_set) << c.field;
        EXPECT_TRUE(t.holds(at, i, Word(c.holds).word(), names)) << c.field << " " << c.holds;
        EXPECT_FALSE(t.holds(at, i, Word(c.other).word(), names)) << c.field << " " << c.other;
        if (!c.bad) continue;
        EXPECT_THROW(t.holds(at, i, Word(c.bad).word(), names), WordError) << c.field;
        if (c.set) {
            EXPECT_THROW(t.set(at, t.list ? 1 : -1, Word(c.bad).word()), WordError) << c.field;
        }
        EXPECT_EQ(t.text(at, i), c.after_set) << c.field << ": a bad word changes nothing";
    }
}

TEST_F(FieldKinds, AListEntryPastTheEndIsNotSet) {
    read(kCases[6]);
    const FieldInfo& f = info(kCases[6]);
    EXPECT_FALSE(f.type->set(f.ptr(*every), 3, Word("1").word()));
    EXPECT_EQ(every->ints, (IntList{4, 5, 6}));
    EXPECT_THROW(f.type->set(f.ptr(*every), -1, Word("1").word()), WordError)
        << "a list is set entry by entry";
}

}  // namespace
}  // namespace tatami
