// Every operation of every registered type, run straight after its scene has loaded, before any
// frame (nothing has started yet): a script's `call`, a binding of a control that takes a tap
// before the behaviour's own object is shown, or a timed call of a survivor can get there first.
// None may crash, the frames that follow still run, and the record it leaves is the one the same
// call leaves after a first frame. The table is the registry itself (the game's types and the
// advertising stand-in's), so a new operation is covered once it is registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/ads/local_ad_client.h"
#include "support/test_game.h"

namespace tatami {
namespace {

// The game as it is played: the stand-in advertising client builds its overlay on the engine.
struct PlayedGame {
    test::TestGame g{test::game_data(), nullptr, true};
};

std::vector<std::string> registered_types() {
    PlayedGame p;
    std::vector<std::string> names;
    for (const auto& [name, type] : p.g.engine->registry().types()) names.push_back(name);
    return names;
}

struct Host {
    std::string scene;   // the scene to load
    std::string object;  // the first object of it that carries the type
};

// Where each type lives, from the game's data (and the overlay the client builds): scene by scene.
const std::map<std::string, Host>& hosts() {
    static const std::map<std::string, Host> m = [] {
        std::map<std::string, Host> out;
        for (const char* scene : {"TitleScene", "GameScene"}) {
            PlayedGame p;
            p.g.load(scene);
            struct Walk {
                const char* scene;
                std::map<std::string, Host>& out;
                void operator()(const SceneObject* o) {
                    for (const auto& b : o->behaviours) out.try_emplace(b->type().name, Host{scene, o->name});
                    for (const SceneObject* c : o->children) (*this)(c);
                }
            } walk{scene, out};
            for (const SceneObject* r : p.g.engine->roots()) walk(r);
        }
        return out;
    }();
    return m;
}

// The behaviour of `type` in its freshly loaded scene; where no scene holds the type (a type only
// code would place), a new object of the game scene carries it.
Behaviour* fresh(test::TestGame& g, const std::string& type) {
    auto it = hosts().find(type);
    if (it == hosts().end()) {
        g.load("GameScene");
        return g.engine->add_behaviour(*g.engine->add_object("Probe_" + type, nullptr), type);
    }
    g.load(it->second.scene);
    SceneObject* o = g.engine->find(it->second.object);
    if (!o) return nullptr;
    for (const auto& b : o->behaviours)
        if (b->type().name == type) return b.get();
    return nullptr;
}

class BeforeFirstFrame : public ::testing::TestWithParam<std::string> {};

// Public operations (the ones data and scripts reach) and the private timed steps alike.
TEST_P(BeforeFirstFrame, EveryOperationRunsAndTheFramesGoOn) {
    const std::string& type = GetParam();
    std::vector<std::string> ops;
    {
        PlayedGame p;
        const TypeInfo* info = p.g.engine->registry().find(type);
        ASSERT_NE(info, nullptr);
        for (const OpInfo& op : info->ops) ops.push_back(op.name);
    }
    for (const std::string& name : ops) {
        SCOPED_TRACE(type + "." + name);
        PlayedGame p;
        Behaviour* b = fresh(p.g, type);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(p.g.engine->frame_count(), 0u);
        (b->*b->type().op(name)->fn)();
        p.g.frames(3);
    }
}

// A stored game in the middle: the items and locks a first frame would restore.
void store_a_game(Store& s) {
    for (const char* k : {"KEY_DATE2", "KEY_HAVEITEM5", "KEY_T3OPEN", "KEY_T1OPEN"}) s.set(k, 1);
}

// What the call left behind: every key of the record that holds something (a key never written
// and one written as 0 read the same: a frame writes the views' zeros, a call that leaves the
// scene before its first frame does not).
Entries record_after(const std::string& type, const std::string& op, bool first_frame_before) {
    PlayedGame p;
    store_a_game(*p.g.store);
    Behaviour* b = fresh(p.g, type);
    if (!b) return {};
    if (first_frame_before) p.g.frames(1);
    (b->*b->type().op(op)->fn)();
    p.g.frames(3);
    Entries e = p.g.store->entries();
    std::erase_if(e, [](const auto& kv) { return kv.second == 0; });
    std::sort(e.begin(), e.end());
    return e;
}

// The early call leaves the record as the same call after a first frame does: what an operation
// needs is ready from awake() on (the record restored, neighbours found), not from start().
TEST_P(BeforeFirstFrame, AnEarlyCallLeavesTheRecordAsALaterOne) {
    const std::string& type = GetParam();
    std::vector<std::string> ops;
    {
        PlayedGame p;
        for (const OpInfo& op : p.g.engine->registry().find(type)->ops) ops.push_back(op.name);
    }
    for (const std::string& name : ops) {
        SCOPED_TRACE(type + "." + name);
        EXPECT_EQ(record_after(type, name, false), record_after(type, name, true));
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, BeforeFirstFrame, ::testing::ValuesIn(registered_types()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// The record is restored before anything can run: an early Save keeps a stored game, and an early
// pickup is saved and stays found once the scene starts.
TEST(BeforeFirstFrame, AnEarlySaveKeepsTheStoredGame) {
    test::TestGame g;
    g.store->set("KEY_HAVEITEM5", 1);
    g.store->set("KEY_T3OPEN", 1);
    g.load("GameScene");
    g.replay("call ItemManager.Save\ncall ItemManager.Push_Item1Get\n");
    g.frames(1);
    EXPECT_EQ(g.store->get("KEY_HAVEITEM5", 0), 1);
    EXPECT_EQ(g.store->get("KEY_HAVEITEM1", 0), 1);
    EXPECT_EQ(g.store->get("KEY_T3OPEN", 0), 1);
    ASSERT_TRUE(g.replay("expect ItemManager.haveItem5 1\nexpect ItemManager.haveItem1 1\n"
                         "expect MoveManager.t3open 1\n")
                    .ok())
        << g.output;
}

// With a game stored, a New game tapped before the title's first frame asks first, as any later one.
TEST(BeforeFirstFrame, AnEarlyNewGameAsksFirstWhenAGameIsStored) {
    test::TestGame g;
    g.store->set("KEY_DATE2", 1);
    g.store->set("KEY_T1OPEN", 1);
    g.load("TitleScene");
    ASSERT_TRUE(g.replay("call TitleManager.PushNewGame\nexpect shown NewGameCheck true\n").ok()) << g.output;
    g.frames(1);
    EXPECT_EQ(g.store->get("KEY_T1OPEN", 0), 1);
}

}  // namespace
}  // namespace tatami
