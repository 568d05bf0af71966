// The advertising wrappers seen from the client: the order of the client calls, the closed
// notification from another thread, the review step, and the local stand-in client's overlay.
#include <gtest/gtest.h>

#include <thread>

#include "ads/ad_interstitial.h"
#include "navigation/move_manager.h"
#include "platform/ads/local_ad_client.h"
#include "support/test_game.h"

namespace tatami {
namespace {

using Events = std::vector<std::string>;

TEST(AdInterstitial, ASecondRequestDestroysTheOldOneFirstOnlyOnceItWasClosed) {
    struct Case {
        bool closed;
        Events events;  // of the second request, in order
    };
    for (const Case& c : {Case{false, {"create-interstitial", "load-interstitial"}},
                          Case{true, {"destroy-interstitial", "create-interstitial", "load-interstitial"}}}) {
        test::TestGame g;
        g.load("TitleScene");
        g.frames(1);
        auto& ad = g.manager<AdInterstitial>("AdInterstitial");
        AdHandle first = ad._interstitial;
        EXPECT_EQ(g.ads.events, (Events{"create-interstitial", "load-interstitial"}));
        if (c.closed) {
            ad.INTER();
            g.ads.close_interstitial();
        }
        EXPECT_EQ(ad.is_close_interstitial.get(), c.closed);
        g.ads.events.clear();
        ad.RequestInterstitial();
        EXPECT_EQ(g.ads.events, c.events) << "closed " << c.closed;
        EXPECT_NE(ad._interstitial, first);
        EXPECT_FALSE(ad.is_close_interstitial.get());
    }
}

TEST(AdInterstitial, TheClosedNotificationOnlySetsAFlagFromAnyThreadEvenAfterTheTitleEnded) {
    test::TestGame g;
    g.load("TitleScene");
    g.frames(1);
    auto& ad = g.manager<AdInterstitial>("AdInterstitial");
    ASSERT_EQ(g.ads.interstitials.size(), 1u);
    std::function<void()> closed = g.ads.interstitials[0].on_closed;
    std::thread([&] { closed(); }).join();
    EXPECT_TRUE(ad.is_close_interstitial.get());
    // The title ends; a late notification touches nothing of it.
    g.load("GameScene");
    std::thread([&] { closed(); }).join();
    EXPECT_EQ(g.engine->find("AdInterstitial"), nullptr);
}

TEST(ReviewManager, ArmsTheReviewStepOnlyWhenTheDoorIsOne) {
    for (int door : {0, 1, 2}) {
        test::TestGame g;
        g.load("GameScene");
        g.frames(1);
        g.manager<MoveManager>("MoveManager").door = door;
        std::size_t before = g.engine->pending_calls();
        ASSERT_TRUE(g.replay("call ReviewManager.PushButtonReview_0\n").ok()) << g.output;
        EXPECT_EQ(g.engine->pending_calls(), before + (door == 1 ? 1 : 0)) << "door " << door;
    }
}

// The stand-in draws its banner strip and full-screen panel as scene objects on top of the game.
struct StandIn : ::testing::Test {
    test::TestGame g{test::game_data(), nullptr, true};
    LocalAdClient& ads = *g.host.local_ads();
    SceneObject* obj(const char* n) { return g.engine->find(n); }
    bool drawn_last(const char* n) {
        const auto& d = g.engine->draw_list();
        return !d.empty() && d.back().obj == obj(n);
    }
};

TEST_F(StandIn, TheBannerStripFollowsTheBannerAcrossSceneLoads) {
    EXPECT_EQ(&g.engine->services().ads, &ads);
    g.load("GameScene");
    g.frames(1);
    EXPECT_TRUE(obj(LocalAdClient::kBanner)->visible());
    EXPECT_TRUE(drawn_last(LocalAdClient::kBanner));
    // A tap on the strip stops there.
    Vec3 c = g.engine->control_centre(*obj(LocalAdClient::kBanner));
    EXPECT_EQ(g.engine->hit_test(c.x, c.y), obj(LocalAdClient::kBanner));
    g.load("TitleScene");
    g.frames(1);
    EXPECT_TRUE(obj(LocalAdClient::kBanner)->visible());
}

TEST_F(StandIn, TheStripGoesOnceTheBannerIsDestroyedAndNoSecondOneComes) {
    g.load("GameScene");
    g.frames(1);
    g.manager<MoveManager>("MoveManager").topen[17] = 1;
    g.engine->run_bindings(*obj("AdBannerRemove"));
    EXPECT_FALSE(obj(LocalAdClient::kBanner)->visible());
    g.load("TitleScene");
    g.load("GameScene");
    g.frames(1);
    EXPECT_FALSE(obj(LocalAdClient::kBanner)->visible());
}

TEST_F(StandIn, ThePanelCoversTheTitleUntilItsCloseControlIsTapped) {
    g.load("TitleScene");
    g.frames(400);  // past the opening
    auto& ad = g.manager<AdInterstitial>("AdInterstitial");
    EXPECT_FALSE(obj(LocalAdClient::kPanel)->visible());
    ad.INTER();
    ASSERT_TRUE(obj(LocalAdClient::kPanel)->visible());
    // The title's buttons beneath take no tap while it is up.
    Vec3 b = g.engine->control_centre(*obj("NewGame"));
    EXPECT_EQ(g.engine->hit_test(b.x, b.y), obj(LocalAdClient::kPanel));
    Vec3 c = g.engine->control_centre(*obj(LocalAdClient::kClose));
    ASSERT_EQ(g.engine->hit_test(c.x, c.y), obj(LocalAdClient::kClose));
    g.engine->tap(c.x, c.y);
    g.frames(1);
    EXPECT_FALSE(obj(LocalAdClient::kPanel)->visible());
    EXPECT_TRUE(ad.is_close_interstitial.get());
    // A spent advertisement does not show again; a fresh request's does.
    ad.INTER();
    EXPECT_FALSE(obj(LocalAdClient::kPanel)->visible());
    ad.RequestInterstitial();
    ad.INTER();
    EXPECT_TRUE(obj(LocalAdClient::kPanel)->visible());
}

}  // namespace
}  // namespace tatami
