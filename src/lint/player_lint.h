#pragma once
// The lint's checks of the player's aids: every text a scene draws exists in both languages, and
// the hints cover the game. The hint check walks every progress state a player can reach before
// the ending, in any order: each flag a step raises (its "done" and each of its "sets") rises on
// its own, once the step's "needs" hold and, for a flag the scene's controls raise (an item's
// pickup, a lock's open control, an item use's target: the game's own tables), once the player has
// a way into a view holding such a control, and for an item use once the player holds its item.
// In every state so reached some hint must apply whose places (the one its first layer names and
// the others it names) the player has been shown a way into then: through the views each view's
// hotspots enter (the lint's walk of the scene), a lock's opened view only once the lock is
// open, a view of data/hints.json's "gates" only once its flags are 1.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "player/hint_data.h"

namespace tatami {

// The views of the game scene and how they are entered.
struct ViewGraph {
    std::vector<std::string> walls;                        // where a player stands at first
    std::map<std::string, std::set<std::string>> entered;  // view -> views its controls enter
    std::map<std::string, std::string> lock_view;          // a lock's opened view -> its flag
    // A progress flag -> the views of the controls that raise it (a pickup its item's, a lock's
    // open control its lock's): it rises only while the player has a way into one of them.
    std::map<std::string, std::set<std::string>> raised_in;
    // A flag an item use raises -> the items, any one of which the selected slot must hold.
    std::map<std::string, std::vector<std::string>> use_items;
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
