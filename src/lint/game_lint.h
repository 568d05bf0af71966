#pragma once
// The game's own checks of its scene data, beyond the loader's (which resolves every name): the
// back map is walkable through placed hotspots, every lying item can be reached, controls lie in
// their views and on the canvas, tap targets are big enough, controls of one view do not overlap
// unless data/lint.json says they are meant to, and every public operation is bound or listed
// there as intentionally unbound. `tatami lint` runs them after the loader's checks.
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "player/hint_data.h"

namespace tatami {

// Builds each scene in turn in `e` (the game's types registered) as far as its data allows and
// checks it; the problems of every scene, then those of the whole game (unbound operations, stale
// entries of data/lint.json). The loader's own problems are not repeated: check_scene gives them.
// Ends whatever `e` was running.
std::vector<LoadIssue> lint_game(Engine& e, const std::vector<std::string>& scenes);

// The hint checks of lint_game alone, on the game scene and the hints given: the walk (unless
// `walk` is false; `states`, when given, receives how many states it visited) and the signs.
std::vector<LoadIssue> lint_hints(Engine& e, const player::HintData& hints, std::size_t* states = nullptr,
                                  bool walk = true);

}  // namespace tatami
