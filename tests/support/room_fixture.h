#pragma once
// The game scene with its three managers at hand, for tests that drive MoveManager's operations
// by their registered names and check where the atlas stands.
#include <gtest/gtest.h>

#include <string>

#include "inventory/item_manager.h"
#include "navigation/atlas.h"
#include "navigation/move_manager.h"
#include "puzzles/button_pass_manager.h"
#include "support/test_game.h"

namespace tatami::test {

struct RoomFixture : ::testing::Test {
    TestGame g;
    MoveManager* mm = nullptr;
    ItemManager* im = nullptr;
    ButtonPassManager* bp = nullptr;

    // Loads the game scene and runs its first frame (scene start).
    void load(float dt = 1.0f / 60.0f) {
        g.load("GameScene");
        g.frames(1, dt);
        mm = &g.manager<MoveManager>("MoveManager");
        im = &g.manager<ItemManager>("ItemManager");
        bp = &g.manager<ButtonPassManager>("ButtonPassManager");
    }
    // Runs a MoveManager operation by its registered name, as a binding would.
    void run(const std::string& op) {
        const OpInfo* info = mm->type().op(op);
        ASSERT_TRUE(info) << op;
        (mm->*(info->fn))();
    }
    void go(const std::string& view) {
        mm->wallNo = view;
        mm->Display();
    }
    // Where `move` stands when `view` is on screen.
    static Vec3 cell_pos(const std::string& view) {
        const atlas::Cell& c = atlas::kCells[static_cast<std::size_t>(atlas::find(view))];
        return {-700.f * static_cast<float>(c.column), atlas::kRowY[static_cast<std::size_t>(c.row)], 0};
    }
    Vec3 move_pos() const { return g.engine->find("move")->pos; }
};

}  // namespace tatami::test
