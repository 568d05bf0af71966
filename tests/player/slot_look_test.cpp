// The bar draws each item as the close-up shows it: the picture on top at a slot's centre is the
// item the slot shows, the ladle with its water once it has been filled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/test_game.h"

namespace tatami {
namespace {

// The picture drawn last (on top) over the canvas point (x, y).
const Picture* drawn_at(Engine& e, float x, float y) {
    const Picture* top = nullptr;
    for (const DrawItem& d : e.draw_list()) {
        if (d.clipped && !d.clip.contains(x, y)) continue;
        const auto& im = d.obj->image;
        if (std::fabs(x - d.x) <= im.w / 2 && std::fabs(y - d.y) <= im.h / 2) top = im.picture;
    }
    return top;
}

struct SlotCase {
    int item;      // found, with the lower items of its slot
    bool watered;  // water_In raised
    const char* bar;
    bool used = false;  // the slot's item used up (the ladle: lock 11 open), its cover over it
};

TEST(SlotLook, TheBarDrawsEveryItemAsTheCloseUpShowsIt) {
    std::vector<SlotCase> cases;
    std::vector<std::string> names;
    for (int n = 1; n <= 30; ++n) names.push_back("art/items/item" + std::to_string(n));
    for (int n = 1; n <= 30; ++n) cases.push_back({n, false, names[static_cast<std::size_t>(n - 1)].c_str()});
    cases.push_back({11, true, "art/items/item11_water"});  // the ladle filled at the boat
    cases.push_back({21, true, "art/items/item21"});        // the plank over the filled ladle
    cases.push_back({11, true, "art/items/cover", true});   // the cover over the filled ladle
    for (const SlotCase& c : cases) {
        int slot = (c.item - 1) % 10 + 1;
        test::TestGame g;
        std::string s = "load GameScene\nframes 1\n";
        for (int n = slot; n <= c.item; n += 10) s += "set ItemManager.haveItem" + std::to_string(n) + " 1\n";
        if (c.watered) s += "set ItemManager.water_In 1\n";
        if (c.used) s += "set MoveManager.t11open 1\n";
        s += "frames 1\n";
        ASSERT_TRUE(g.replay(s).ok()) << g.output;
        SceneObject* icon = g.engine->find("Item" + std::to_string(slot) + "_Icon");
        ASSERT_NE(icon, nullptr);
        Vec3 at = icon->world_pos();
        const Picture* p = drawn_at(*g.engine, at.x, at.y);
        ASSERT_NE(p, nullptr) << "item " << c.item;
        EXPECT_EQ(p->name, c.bar) << "item " << c.item << (c.watered ? " watered" : "");
    }
    // The filled ladle under the plank: its mark in the slot's corner has the water too.
    test::TestGame g;
    ASSERT_TRUE(g.replay(R"(load GameScene
frames 1
set ItemManager.haveItem11 1
set ItemManager.haveItem21 1
frames 1
expect visible Slot1_Holds_Item11 true
expect picture Slot1_Holds_Item11 ItemManager.item1[2]
set ItemManager.water_In 1
frames 1
expect picture Slot1_Holds_Item11 art/items/item11_water
expect visible Slot1_Water false
)")
                    .ok())
        << g.output;
}

}  // namespace
}  // namespace tatami
