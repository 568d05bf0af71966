#pragma once
// The lint's checks of the accessible list: every control a tap can reach in the scene just built
// has a name in each language, and every clue the list describes has its words in each.
#include <vector>

#include "access/words.h"
#include "platform/scene/engine.h"

namespace tatami::access {

// Every control of the built scene that does something when tapped (it has bindings and is not a
// touch-through control), in every language: a missing name is an error at the object.
void lint_names(const Engine& e, const Words& w, std::vector<LoadIssue>& out);
// The names and clues outside any scene's data: the advertisement's close control (built by code),
// every view's heading, every clue's words, in every language.
void lint_words(const Words& w, std::vector<LoadIssue>& out);

}  // namespace tatami::access
