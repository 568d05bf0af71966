#pragma once
// The game scene, headless, for the benchmarks: the real engine and game types with the recording
// sound, browser and advertising backends, and a store of the caller's choice.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game.h"
#include "platform/scene/engine.h"

namespace tatami::bench {

struct BenchGame {
    explicit BenchGame(Store& store) {
        settings.store_page_url = "https://tatami-game.example/store";
        settings.privacy_url = "https://tatami-game.example/privacy";
        settings.banner_unit_id = "banner-unit";
        settings.interstitial_unit_id = "interstitial-unit";
        engine =
            std::make_unique<Engine>(TATAMI_SOURCE_DATA, Services{&store, &audio, &browser, &ads, &settings});
        register_game(engine->registry());
        std::vector<LoadIssue> issues;
        if (!engine->load_scene("GameScene", issues)) {
            for (auto& i : issues) std::fprintf(stderr, "%s\n", i.text().c_str());
            std::abort();
        }
        engine->frame(1.0f / 60.0f);  // scene start and the first write of the record
    }
    RecordingAudio audio;
    RecordingBrowser browser;
    RecordingAdClient ads;
    Settings settings;
    std::unique_ptr<Engine> engine;
};

}  // namespace tatami::bench
