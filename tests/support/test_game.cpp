/*
 * Sets up a game host for a test and drives it by hand: load a scene first, then step frames or
 * run replay scripts against it.
 */
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tatami::test {

std::filesystem::path game_data() {
    return TATAMI_SOURCE_DATA;
}
std::filesystem::path fixture_data() {
    return TATAMI_TEST_DATA;
}

namespace {
HostBackends with_store(Store* s, bool local_ads) {
    HostBackends b;
    b.shared_store = s;
    b.local_ads = local_ads;
    return b;
}
}  // namespace

// Members initialise in the header's order, so `host` must stay declared before the pointers and
// references taken from it. `ads` needs an object to bind to even when the host has no recording
// client, hence `unused_ads`, declared earlier still.
TestGame::TestGame(std::filesystem::path data, Store* s, bool local_ads)
    : host(std::move(data), fixed_settings(), with_store(s, local_ads)),
      engine(&host.engine()),
      store(&host.store()),
      audio(*host.recorded_audio()),
      browser(*host.recorded_browser()),
      ads(host.recorded_ads() ? *host.recorded_ads() : unused_ads),
      settings(host.settings()) {}

void TestGame::load(const std::string& scene) {
    std::vector<LoadIssue> issues;
    bool ok = host.load(scene, issues);
    std::string all;
    for (auto& i : issues)
        if (!i.warning) all += i.text() + "\n";
    ASSERT_TRUE(ok) << all;
}

void TestGame::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) host.step(dt);
}

ReplayResult TestGame::replay(const std::string& script) {
    std::ostringstream out;
    ReplayResult res = host.replay(out).run("inline", script);
    // Appended, so several replays in one test collect here in order.
    output += out.str();
    return res;
}

}  // namespace tatami::test
