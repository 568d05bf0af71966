#pragma once
// The game scene, headless, for the benchmarks: the game host with the recording sound, browser
// and advertising backends, and a store of the caller's choice.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/game_host.h"

namespace tatami::bench {

struct BenchGame {
    explicit BenchGame(Store& store) : host(TATAMI_SOURCE_DATA, fixed_settings(), shared(store)) {
        std::vector<LoadIssue> issues;
        if (!host.load("GameScene", issues)) {
            for (auto& i : issues) std::fprintf(stderr, "%s\n", i.text().c_str());
            std::abort();
        }
        host.step(1.0f / 60.0f);  // scene start and the first write of the record
        engine = &host.engine();
    }
    static HostBackends shared(Store& store) {
        HostBackends b;
        b.shared_store = &store;
        return b;
    }
    GameHost host;
    Engine* engine = nullptr;
    RecordingAudio& audio = *host.recorded_audio();
};

}  // namespace tatami::bench
