#pragma once
// The whole game played through the accessible list alone, as a screen-reader player would: each
// time back to the front wall by the buttons' names, the hint opened and read to its solution in
// the panel's words, then the solution's taps made by activating the buttons of the list that
// stand for those controls (a control the list does not offer stops the walk: the game could not
// be won by a list that lacked it). What it pressed, by name, is the script the browser's test
// follows through Chromium's accessibility tree, hint by hint, choosing by the hint it reads.
#include <functional>
#include <string>
#include <vector>

#include "access/screen_reader.h"

namespace tatami::access {

struct WalkStep {
    std::string press;  // a button's name; empty: wait
    double wait = 0;    // seconds of game time
};

struct WalkHint {
    std::string layers[3];  // where, what, how: the panel's words at each layer
    std::vector<WalkStep> steps;
};

struct Walk {
    player::Language language = player::kEnglish;
    std::vector<WalkStep> start;  // title to the first view
    std::vector<WalkHint> hints;  // in the order the game offered them
    // The names the walk back uses, and the headings it looks for.
    std::string back, turn, hint, more, close, front, closing;
    std::string join;  // what joins the parts of an announcement
    std::vector<std::string> walls;
    bool finished = false;    // the closing screen was reached
    int activations = 0;      // buttons pressed
    double game_seconds = 0;  // game time it took
};

// Plays the game loaded in `e` from the title to the closing screen in language `l` (the player's
// choice, put in the settings store), `step(dt)` running one frame; a shorter run stops after
// `max_hints` hints, unfinished. False with the reason in `error` (where the list lacked a control, where no
// hint applied).
bool walk_game(Engine& e, const std::function<void(float)>& step, const Words& words, player::Language l,
               std::size_t max_hints, Walk& out, std::string& error);

// The walk as JSON, for the browser test.
std::string walk_json(const Walk& w);

}  // namespace tatami::access
