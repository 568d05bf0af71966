// Random play: a monkey taps the controls on screen (and now and then any point of the canvas) of
// the real game, with frames of random lengths, and after every frame the record must hold: wallNo
// names a view of the atlas, every progress flag is 0 or 1 and never falls, and the store holds
// what the fields hold once the frame has flushed.
//
// TATAMI_MONKEY_TAPS sets the number of taps (4,000 by default; tools/monkey.sh runs 1,000,000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "inventory/item_manager.h"
#include "navigation/atlas.h"
#include "navigation/move_manager.h"
#include "progress/keys.h"
#include "progress/record.h"
#include "support/test_game.h"

namespace tatami {
namespace {

struct Flag {
    std::string key;
    std::int32_t* field;
};

// The 63 item-manager flags, found through the registry by their field names.
std::vector<Flag> item_flags(ItemManager& im) {
    std::vector<Flag> out;
    auto add = [&](const std::string& field, const std::string& key) {
        const FieldInfo* f = im.type().field(field);
        if (!f) throw std::runtime_error("no field " + field);
        out.push_back({key, static_cast<std::int32_t*>(f->ptr(im))});
    };
    for (const progress::StoredField& f : progress::item_record()) add(f.field, f.key);
    return out;
}

struct Floor {
    std::size_t views, lock_views;  // at least this many views, and views of locks, in the default run
};

void monkey(const std::string& first_scene, unsigned seed, Floor floor) {
    const char* env = std::getenv("TATAMI_MONKEY_TAPS");
    const long taps = env && *env ? std::atol(env) : 4000;
    test::TestGame g;
    g.load(first_scene);
    std::mt19937 rng(seed);
    std::set<std::string> scenes;
    std::vector<DrawItem> controls;
    MoveManager* mm = nullptr;
    std::vector<Flag> items;
    std::vector<std::int32_t> last;  // every flag's value after the previous frame
    long frames = 0, on_controls = 0, anywhere = 0;
    std::set<std::string> views;
    std::set<int> locks;         // every lock seen open at some frame
    std::size_t lock_views = 0;  // views of a lock: closed, its puzzle close-up or opened
    const float dts[] = {1.f / 240, 1.f / 120, 1.f / 60, 1.f / 30, 0.1f, 0.25f};
    for (long t = 0; t < taps; ++t) {
        g.engine->controls_on_screen(controls);
        if (!controls.empty() && rng() % 5 != 0) {
            const DrawItem& c = controls[rng() % controls.size()];
            Vec3 p = g.engine->control_centre(*c.obj);
            g.engine->tap(p.x, p.y);
            ++on_controls;
        } else {
            g.engine->tap(static_cast<float>(rng() % 720) - 360, static_cast<float>(rng() % 1280) - 640);
            ++anywhere;
        }
        for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
            g.host.step(dts[rng() % std::size(dts)]);
            ++frames;
            scenes.insert(g.engine->scene_name());
            SceneObject* o = g.engine->find("MoveManager");
            MoveManager* now = o ? o->find_behaviour<MoveManager>() : nullptr;
            if (now != mm) {  // a scene (re)load, maybe after a new game: the record starts again
                mm = now;
                items = mm ? item_flags(g.manager<ItemManager>("ItemManager")) : std::vector<Flag>{};
                last.clear();
            }
            if (!mm) continue;
            ASSERT_GE(atlas::find(mm->wallNo), 0)
                << "tap " << t << ": wallNo \"" << mm->wallNo << "\" is no view";
            views.insert(mm->wallNo);
            std::vector<std::int32_t> flags;
            for (int i = 1; i <= progress::kLockFlags; ++i) {
                flags.push_back(mm->topen[i]);
                if (mm->topen[i] == 1) locks.insert(i);
                ASSERT_EQ(g.store->get(progress::lock_key(i), -1), mm->topen[i])
                    << "tap " << t << ": lock " << i;
            }
            flags.push_back(mm->kakure_In);
            flags.push_back(mm->huneOk_In);
            ASSERT_EQ(g.store->get(progress::kHuneOkKey, -1), mm->huneOk_In) << "tap " << t;
            for (const Flag& f : items) {
                flags.push_back(*f.field);
                auto stored = g.store->find(f.key);
                // Every operation that raises an item flag saves the whole item record.
                if (*f.field == 1 || stored) {
                    ASSERT_EQ(stored.value_or(-1), *f.field) << "tap " << t << ": " << f.key;
                }
            }
            ASSERT_FALSE(g.store->dirty()) << "the frame's flush left changes behind";
            for (std::size_t i = 0; i < flags.size(); ++i) {
                ASSERT_TRUE(flags[i] == 0 || flags[i] == 1)
                    << "tap " << t << ": flag " << i << " = " << flags[i];
                if (!last.empty()) {
                    ASSERT_GE(flags[i], last[i]) << "tap " << t << ": flag " << i << " fell";
                }
            }
            last = flags;
        }
    }
    int set = 0;
    for (auto v : last) set += v;
    for (const std::string& v : views) lock_views += v.find("PASS") != std::string::npos;
    std::printf(
        "random play from %s: %zu scenes, %ld taps (%ld on controls, %ld anywhere), %ld frames, %zu views "
        "seen (%zu of locks), %zu locks opened, %d of %zu flags set at the end\n",
        first_scene.c_str(), scenes.size(), taps, on_controls, anywhere, frames, views.size(), lock_views,
        locks.size(), set, last.size());
    // The monkey gets somewhere: a run that stays on a few views (a hotspot or an arrow that stopped
    // taking taps, a scene that no longer starts) checks the record on almost nothing. The floors
    // hold for the default run, whose seeds make it the same every time.
    if (taps >= 4000) {
        EXPECT_GE(views.size(), floor.views) << "views reached";
        EXPECT_GE(lock_views, floor.lock_views) << "views of locks reached";
    }
}

TEST(RandomPlay, AMonkeyInTheGameSceneCannotBreakTheRecord) {
    monkey("GameScene", 99, {30, 5});
}

// From the title: new games (the store emptied), continues, the game scene and back.
TEST(RandomPlay, AMonkeyFromTheTitleCannotBreakTheRecord) {
    if (!std::filesystem::exists(test::game_data() / "scenes" / "TitleScene.json"))
        GTEST_SKIP() << "no title yet";
    monkey("TitleScene", 7, {30, 5});
}

}  // namespace
}  // namespace tatami
