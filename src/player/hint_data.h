#pragma once
// The hints of data/hints.json, read by the hint control (HintManager) and checked by the lint.
//
// File shape:
//   {
//     "gates": {"NIWA": ["MoveManager.t9open"], ...},   // a view the player is shown a way into
//                                                       // only once these flags are 1
//     "hints": [                                        // in the order they are offered
//       {"id": "painting",                              // texts hint.<id>.where / .what / .how
//        "place": "EPASS",                              // the view the first layer names
//        "names": ["YUKAE"],                            // other views its layers name (optional)
//        "needs": ["ItemManager.haveItem1"],            // flags that must be 1 (optional)
//        "unless": ["MoveManager.t9open"],              // flags that must be 0 (optional)
//        "done": "MoveManager.t2open",                  // 0 while the step is still to do;
//                                                       // absent only on the ending's hint
//        "sets": ["MoveManager.t1open"],                // further flags the step raises (optional)
//        "shows": [1],                                  // items its layers send the player to pick
//                                                       // out in the bar, each the item its slot
//                                                       // shows whenever the hint is offered
//                                                       // (optional)
//        "ending": true,                                // the step that ends the game (optional)
//        "solution": ["tap AEpass_Spot", ...]}          // the step as replay lines, from the front
//     ]                                                 // wall
//   }
// A flag is "Manager.field", an integer field of a manager of the game scene.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/engine.h"

namespace tatami::player {

struct Hint {
    std::string id, place;
    std::vector<std::string> needs, unless, sets, names;
    std::vector<int> shows;  // items 1 ... 30
    std::string done;        // empty on the ending's hint
    bool ending = false;
    std::vector<std::string> solution;
    std::string path;  // JSON path in the file, for messages
};

struct HintData {
    std::vector<Hint> hints;
    std::map<std::string, std::vector<std::string>> gates;
};

constexpr const char* kHintsFile = "hints.json";  // under the data folder
// The three layers, in the order a player reveals them, as the suffixes of their string keys.
constexpr const char* kLayers[3] = {"where", "what", "how"};

// Reads data/hints.json; false with every problem of its shape in `issues` (file "hints.json").
bool read_hints(const std::filesystem::path& data, HintData& out, std::vector<LoadIssue>& issues);

}  // namespace tatami::player
