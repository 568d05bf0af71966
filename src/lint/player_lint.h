#pragma once
// The lint's checks of the player's aids: every text a scene draws exists in both languages, and
// the hints cover the game. The hint check walks every progress state a player can reach before
// the ending, in any order the game allows: each flag a step raises (its "done" and each of its
// "sets") rises whenever one of the game's own controls raises it then, whatever the hints' "needs"
// say: an item's pickup, a lock's open control, an item use's target or a hotspot, in a view the
// player has a way into, with the game's own tests holding (the lock's further condition and its
// puzzle's taps, the hotspot's, the slot a use or a pickup wants selected holding an item found,
// the stands holding the dolls a lock reads). The ways into the views are the hotspots' (with their
// tests: the first room's furniture stops answering once the candle lock opens), a lock's opened
// view only once the lock is open, a view of data/hints.json's "gates" only once its flags are 1.
// The states are held as one set (lint/decision_diagram.h), not listed. In every state so reached
// some hint must apply whose places the player has a way into, and the hint offered (the first
// that applies) must ask for something the game lets rise then and name no item its slot hides.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "player/hint_data.h"

namespace tatami {

// The views of the game scene, how they are entered, and where and on what each progress flag
// rises: the game's own tables (hotspots, locks, item uses, pickups), with the game's own tests.
struct ViewGraph {
    std::vector<std::string> walls;                        // where a player stands at first
    std::map<std::string, std::set<std::string>> entered;  // view -> views entered whatever the record
    std::map<std::string, std::string> lock_view;          // a lock's opened view -> its flag

    // The game's tests, asked of a record: `field` gives the record's integer of a flag
    // ("ItemManager.nezi_In"; nullptr: no such flag), `slot` its selected slot, and tests[i]()
    // reads them. The walk writes the record before it asks.
    std::function<std::int32_t*(const std::string& flag)> field;
    std::int32_t* slot = nullptr;
    std::vector<std::function<bool()>> tests;

    // A hotspot's way from one view into another, taken while each of its tests holds (with the
    // slot the player selects: nothing, or one that holds an item).
    struct Way {
        std::string from, to;
        std::vector<int> tests;
    };
    std::vector<Way> ways;
    // A control that raises `flag` in `view`, while its tests hold, every group of `held` has an
    // item the player has found (the slot a use or a pickup wants selected) and the views of
    // `also` are reachable too.
    struct Raise {
        std::string flag, view;
        std::vector<int> tests;
        std::vector<std::vector<std::string>> held;
        std::vector<std::string> also;
    };
    std::vector<Raise> raises;
};

// Text pictures of the scene just built: every TextLabel's string, and those the item captions,
// the hint control and the settings panel draw, in every language. Interns them (so the unused
// picture check counts them); a missing one is an error at the object that draws it.
void lint_scene_texts(Engine& e, std::vector<LoadIssue>& out);

// The hints against the game: names that resolve (flags are integer fields of the game's
// managers, places are views), every reachable state before the ending covered. `file` names the
// hints file in messages. Returns how many states the walk visited (0 when it did not walk).
std::size_t check_hints(const player::HintData& hints, const ViewGraph& graph, const Registry& registry,
                        std::vector<LoadIssue>& out);

}  // namespace tatami
