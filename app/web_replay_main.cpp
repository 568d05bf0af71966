// tatami's replay runner built for WebAssembly and run under node (tools/web-test.sh):
//   node tatami_replay.js replay [--data DIR] FILE...
// The same scripts, engine and game code as `tatami replay`, each script on a fresh in-memory
// store, printing the same "N passed, M failed" line, so the two counts can be compared.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/game_host.h"
#include "platform/settings.h"

namespace fs = std::filesystem;
using namespace tatami;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc), files;
    fs::path data = "data";
    bool replay = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size())
            data = args[++i];
        else if (args[i] == "replay" && !replay && files.empty())
            replay = true;
        else
            files.push_back(args[i]);
    }
    if (!replay || files.empty()) {
        std::fprintf(stderr, "usage: tatami_replay replay [--data DIR] FILE...\n");
        return 2;
    }
    std::vector<std::string> errors;
    Settings settings = Settings::load(data / "settings.json", {}, errors);
    for (auto& e : errors) std::fprintf(stderr, "tatami: bad setting: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    ReplayRun run(
        files, [&] { return std::make_unique<GameHost>(data, settings); }, std::cout);
    while (run.step()) {
    }
    return run.finish();
}
