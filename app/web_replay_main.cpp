// tatami's replay runner built for WebAssembly and run under node (tools/web-test.sh):
//   node tatami_replay.js replay [--data DIR] FILE...
// The same scripts, engine and game code as `tatami replay`, each script on a fresh in-memory
// store, printing the same "N passed, M failed" line, so the two counts can be compared.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game.h"
#include "platform/replay/replay.h"
#include "platform/scene/engine.h"
#include "platform/settings.h"
#include "platform/store/store.h"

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
    int passed = 0, failed = 0;
    bool parse_error = false;
    for (const std::string& file : files) {
        MemoryStore store;
        RecordingAudio audio;
        RecordingBrowser browser;
        RecordingAdClient ads;
        Engine e(data, Services{&store, &audio, &browser, &ads, &settings});
        register_game(e.registry());
        Replay r(e, audio, browser, ads, std::cout);
        ReplayResult res = r.run_file(file);
        passed += res.passed;
        failed += res.failed;
        parse_error |= res.parse_error;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 && !parse_error ? 0 : 1;
}
