#pragma once
// A headless game for tests: the game host with an in-memory store (or the one given), the
// recording sound, browser and advertising backends and fixed settings. Frames run with a fixed dt.
#include <filesystem>
#include <memory>
#include <string>

#include "host/game_host.h"

namespace tatami::test {

// The game's own data folder, and the small fixture data folder of the tests.
std::filesystem::path game_data();
std::filesystem::path fixture_data();

struct TestGame {
    // `local_ads`: the drawn advertising stand-in, as the game is played (host.local_ads()), instead
    // of the recording client (`ads` then records nothing).
    explicit TestGame(std::filesystem::path data = game_data(), Store* store = nullptr,
                      bool local_ads = false);
    RecordingAdClient unused_ads;
    GameHost host;
    Engine* engine;
    Store* store;
    RecordingAudio& audio;
    RecordingBrowser& browser;
    RecordingAdClient& ads;
    const Settings& settings;

    // Loads a scene; fails the test with every problem when it does not load.
    void load(const std::string& scene);
    void frames(int n, float dt = 1.0f / 60.0f);
    // Runs a replay script given inline; returns its result and collects what it printed.
    ReplayResult replay(const std::string& script);
    std::string output;
    template <class T>
    T& manager(const std::string& name) {
        SceneObject* o = engine->find(name);
        if (!o || !o->find_behaviour<T>()) throw std::runtime_error("no manager " + name);
        return *o->find_behaviour<T>();
    }
};

}  // namespace tatami::test
