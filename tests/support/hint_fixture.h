#pragma once
// Small hints files and view graphs for the hint check of `tatami lint`, and its errors on them.
#include <string>
#include <vector>

#include "game.h"
#include "lint/player_lint.h"

namespace tatami::test {

inline player::Hint hint(std::string id, std::string place, std::vector<std::string> needs, std::string done,
                         bool ending = false, std::vector<int> shows = {}) {
    player::Hint h;
    h.id = std::move(id);
    h.place = std::move(place);
    h.needs = std::move(needs);
    h.done = std::move(done);
    h.ending = ending;
    h.shows = std::move(shows);
    h.solution = {"frames 1"};
    h.path = "/hints/" + h.id;
    return h;
}

// The errors (not the warnings) of the hint check, one a line.
inline std::string hint_errors(const player::HintData& d, const ViewGraph& g) {
    Registry r;
    register_game(r);
    std::vector<LoadIssue> out;
    check_hints(d, g, r, out);
    std::string s;
    for (auto& i : out)
        if (!i.warning) s += i.text() + "\n";
    return s;
}

}  // namespace tatami::test
