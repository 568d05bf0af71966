#pragma once
// A game scene for the inventory's tests, with access to ItemManager's fields and operations by
// the names the scene data uses.
#include <gtest/gtest.h>

#include <string>

#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "support/test_game.h"

namespace tatami::test {

struct InventoryScene {
    TestGame game;
    ItemManager* items = nullptr;
    MoveManager* moves = nullptr;

    InventoryScene() {
        game.load("GameScene");
        game.frames(1);
        items = &game.manager<ItemManager>("ItemManager");
        moves = &game.manager<MoveManager>("MoveManager");
    }
    void frame() { game.frames(1); }
    // An integer field of ItemManager by its registered name ("haveItem7", "isu_In").
    std::int32_t& field(const std::string& name) {
        const FieldInfo* f = items->type().field(name);
        if (!f || f->kind != FieldKind::Int) throw std::runtime_error("no integer field " + name);
        return *static_cast<std::int32_t*>(f->ptr(*items));
    }
    // Runs a public operation of ItemManager by name, as a tap would.
    void call(const std::string& op) {
        const OpInfo* o = items->type().op(op);
        if (!o || !o->is_public) throw std::runtime_error("no operation " + op);
        (static_cast<Behaviour&>(*items).*(o->fn))();
    }
    SceneObject& object(const std::string& name) {
        SceneObject* o = game.engine->find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool shown(const std::string& name) { return object(name).shown; }
    const Picture* picture(const std::string& name) { return object(name).image.picture; }
    std::string last_sound() const {
        return game.audio.played.empty() || !game.audio.played.back() ? "" : game.audio.played.back()->name;
    }
    std::size_t sounds() const { return game.audio.played.size(); }
};

}  // namespace tatami::test
