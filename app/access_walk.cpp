// tatami access-walk [HINTS] [--lang en|ja]: plays the game from the title through the accessible
// list alone (src/access/walk.h) and prints, as JSON, what it pressed by name hint by hint, how
// many activations and how much game time it took. The browser's accessibility-tree test follows
// this script; HINTS stops it after that many hints (the shorter Japanese run).
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "access/walk.h"
#include "app.h"
#include "host/game_host.h"

namespace tatami {

int run_access_walk(const Options& o) {
    std::filesystem::path data = find_data(o);
    std::vector<std::string> errors;
    Settings settings = Settings::load(data / "settings.json", o.settings, errors);
    for (auto& e : errors) std::fprintf(stderr, "tatami: bad setting: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    std::size_t hints = o.files.empty() ? 100 : std::strtoul(o.files[0].c_str(), nullptr, 10);
    access::Words words;
    if (std::string why; !words.load(data, why)) {
        std::fprintf(stderr, "tatami: %s", why.c_str());
        return 1;
    }
    GameHost host(data, settings);
    if (!host.load("TitleScene", std::cerr)) return 1;
    access::Walk walk;
    std::string error;
    player::Language l = o.language == "ja" ? player::kJapanese : player::kEnglish;
    if (!access::walk_game(
            host.engine(), [&](float dt) { host.step(dt); }, words, l, hints, walk, error)) {
        std::fprintf(stderr, "tatami: access-walk: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", access::walk_json(walk).c_str());
    return 0;
}

}  // namespace tatami
