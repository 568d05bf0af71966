#include "support/test_game.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game.h"

namespace tatami::test {

std::filesystem::path game_data() { return TATAMI_SOURCE_DATA; }
std::filesystem::path fixture_data() { return TATAMI_TEST_DATA; }

TestGame::TestGame(std::filesystem::path data, Store* s) : store(s ? s : &memory) {
    settings.store_page_url = "https://tatami-game.example/store";
    settings.privacy_url = "https://tatami-game.example/privacy";
    settings.banner_unit_id = "banner-unit";
    settings.interstitial_unit_id = "interstitial-unit";
    engine = std::make_unique<Engine>(data, Services{store, &audio, &browser, &ads, &settings});
    register_game(engine->registry());
}

void TestGame::load(const std::string& scene) {
    std::vector<LoadIssue> issues;
    bool ok = engine->load_scene(scene, issues);
    std::string all;
    for (auto& i : issues)
        if (!i.warning) all += i.text() + "\n";
    ASSERT_TRUE(ok) << all;
}

void TestGame::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
}

ReplayResult TestGame::replay(const std::string& script) {
    std::ostringstream out;
    Replay r(*engine, audio, browser, ads, out);
    ReplayResult res = r.run("inline", script);
    output += out.str();
    return res;
}

}  // namespace tatami::test
