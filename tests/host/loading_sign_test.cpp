// The loading sign while the title leaves for the game: from the moment the fade wall makes the
// title too dark to read until the advertisement's panel or the game scene, every frame shows the
// sign or the panel (never the bare dark wall); it takes no tap, follows the language, holds its
// dots still with calm motion; in the game it shows only over a view whose pictures are long on
// their way and over the ending's dark.
#include "host/loading_sign.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/play_host.h"
#include "platform/ads/local_ad_client.h"
#include "platform/scene/engine.h"
#include "player/language.h"
#include "support/test_game.h"

namespace tatami {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Leaving {
    explicit Leaving(bool stored_game = false) {
        play = build_play_host(test::game_data(), fixed_settings(), PlayParts{}, out);
        if (play && stored_game) play->host().store().set("KEY_DATE2", 1);
        if (play && play->host().load("TitleScene", out)) e = &play->host().engine();
    }
    SceneObject* find(const std::string& n) const { return e->find(n); }
    bool shown(const std::string& n) const {
        SceneObject* o = find(n);
        return o && o->visible();
    }
    float alpha(const std::string& n) const { return find(n)->image.color.a; }
    void step(int frames = 1) {
        for (int f = 0; f < frames; ++f) play->host().step(kDt);
    }
    void tap(const std::string& n) {
        Vec3 c = e->control_centre(*find(n));
        e->tap(c.x, c.y);
    }
    void open_title() { step(static_cast<int>(5.5f / kDt)); }  // the loading screen, into the fade-in
    std::ostringstream out;
    std::unique_ptr<PlayHost> play;
    Engine* e = nullptr;
};

// Each way of leaving the title, in its own game; the frames from the tap to the game scene.
TEST(LoadingSign, EveryFrameOfTheDarkWallShowsTheSignOrTheAdvertisement) {
    struct Case {
        const char* what;
        bool continue_game;  // Continue on a stored game, else a first New game
    };
    for (const Case c : {Case{"a first New game", false}, Case{"Continue", true}}) {
        SCOPED_TRACE(c.what);
        Leaving g(c.continue_game);
        ASSERT_TRUE(g.e) << g.out.str();
        g.open_title();
        EXPECT_FALSE(g.play->loading_sign().showing()) << "nothing is loading at the title";
        g.tap(c.continue_game ? "Continue" : "NewGame");
        g.step();
        ASSERT_TRUE(g.shown("Fadewall"));
        int dark_bare = 0, worst = 0, signed_frames = 0, ad_frames = 0;
        bool sign_before_ad = false;
        for (int f = 0; f < static_cast<int>(6 / kDt) && g.e->scene_name() == "TitleScene"; ++f) {
            g.step();
            if (g.e->scene_name() != "TitleScene") break;
            const bool dark = g.alpha("Fadewall") >= LoadingSign::kWhole;
            const bool ad = g.shown(LocalAdClient::kPanel);
            const bool sign = g.play->loading_sign().showing();
            EXPECT_FALSE(sign && ad) << "the sign goes while the advertisement is up, frame " << f;
            signed_frames += sign;
            ad_frames += ad;
            if (sign && !ad_frames) sign_before_ad = true;
            dark_bare = dark && !sign && !ad ? dark_bare + 1 : 0;
            worst = std::max(worst, dark_bare);
        }
        EXPECT_EQ(worst, 0) << "frames in a row of the bare dark wall";
        EXPECT_TRUE(sign_before_ad);
        EXPECT_GT(signed_frames, static_cast<int>(1.5f / kDt))
            << "from about 3 s to the advertisement at 4.5 s";
        EXPECT_GT(ad_frames, 0) << "the advertisement shows half a second before the game scene";
        g.step();
        EXPECT_EQ(g.e->scene_name(), "GameScene");
        g.play->host().engine().services().ads.close_interstitial();
        for (int f = 0; f < 120; ++f) {
            g.step();
            ASSERT_FALSE(g.play->loading_sign().showing()) << "never in the game scene, frame " << f;
        }
    }
}

// Where pictures come later than the frame that wants them (the browser), the platform says so
// after each frame: the sign stays over the advertisement's panel until its picture has come, and,
// with the advertisement closed early, over the game scene's first frames until theirs have.
TEST(LoadingSign, WherePicturesComeLaterItStaysUntilTheyHaveCome) {
    Leaving g;
    ASSERT_TRUE(g.e) << g.out.str();
    g.open_title();
    g.tap("NewGame");
    for (int f = 0; f < static_cast<int>(6 / kDt) && !g.shown(LocalAdClient::kPanel); ++f) {
        g.play->pictures_waiting(false);
        g.step();
    }
    ASSERT_TRUE(g.shown(LocalAdClient::kPanel));
    EXPECT_TRUE(g.play->loading_sign().showing()) << "the panel's first frame asks for its picture";
    for (int f = 0; f < 10; ++f) {
        g.play->pictures_waiting(true);  // on its way
        g.step();
        ASSERT_TRUE(g.play->loading_sign().showing())
            << "over the panel still without its picture, frame " << f;
    }
    g.play->pictures_waiting(false);
    g.step();
    EXPECT_FALSE(g.play->loading_sign().showing()) << "the advertisement is on screen";

    g.play->host().engine().services().ads.close_interstitial();  // closed before the game scene
    g.step();
    EXPECT_TRUE(g.play->loading_sign().showing()) << "the dark wall again, until the game scene";
    for (int f = 0; f < static_cast<int>(1 / kDt) && g.e->scene_name() == "TitleScene"; ++f) g.step();
    ASSERT_EQ(g.e->scene_name(), "GameScene");
    for (int f = 0; f < 10; ++f) {
        g.play->pictures_waiting(true);  // the front wall's pictures on their way
        g.step();
        ASSERT_TRUE(g.play->loading_sign().showing()) << "the game scene without its pictures, frame " << f;
    }
    g.play->pictures_waiting(false);
    g.step();
    EXPECT_FALSE(g.play->loading_sign().showing()) << "the front wall is on screen";
    // A later view's pictures: a few frames on their way show no sign; a longer wait (the garden's
    // pictures still arriving) shows it over the view until they have come.
    const int grace = static_cast<int>(LoadingSign::kGrace / kDt);
    for (int f = 0; f < grace - 1; ++f) {
        g.play->pictures_waiting(true);
        g.step();
        ASSERT_FALSE(g.play->loading_sign().showing()) << "within the grace, frame " << f;
    }
    for (int f = 0; f < 60; ++f) {
        g.play->pictures_waiting(true);
        g.step();
    }
    EXPECT_TRUE(g.play->loading_sign().showing()) << "a view whose pictures are a second on their way";
    g.play->pictures_waiting(false);
    g.step();
    EXPECT_FALSE(g.play->loading_sign().showing()) << "the view is on screen";
    g.play->pictures_waiting(true);  // the wait starts again from nothing
    g.step();
    EXPECT_FALSE(g.play->loading_sign().showing());
}

// Once the advertisement is on screen whole, the sign stays away while it is up, though the game
// scene that loads beneath it waits for its pictures.
TEST(LoadingSign, NeverOverTheAdvertisementOnceItIsOnScreen) {
    Leaving g;
    ASSERT_TRUE(g.e) << g.out.str();
    g.open_title();
    g.tap("NewGame");
    int up = 0;
    for (int f = 0; f < static_cast<int>(6 / kDt) && up < 2; ++f) {
        g.play->pictures_waiting(false);
        g.step();
        up = g.shown(LocalAdClient::kPanel) ? up + 1 : 0;
    }
    ASSERT_EQ(up, 2);
    for (int f = 0; f < static_cast<int>(1.5f / kDt); ++f) {
        g.play->pictures_waiting(true);
        g.step();
        ASSERT_FALSE(g.play->loading_sign().showing()) << "over the advertisement, frame " << f;
    }
    ASSERT_EQ(g.e->scene_name(), "GameScene");
    g.play->host().engine().services().ads.close_interstitial();
    g.play->pictures_waiting(false);  // its pictures came beneath the advertisement
    g.step(30);
    EXPECT_FALSE(g.play->loading_sign().showing()) << "the game scene lay ready beneath it";
}

TEST(LoadingSign, TakesNoTapFollowsTheLanguageAndHoldsStillWithCalmMotion) {
    Leaving g;
    ASSERT_TRUE(g.e) << g.out.str();
    g.open_title();
    g.tap("NewGame");
    g.step(static_cast<int>(3.5f / kDt));
    ASSERT_TRUE(g.play->loading_sign().showing());
    const std::string sign = LoadingSign::kOverlay;
    EXPECT_EQ(g.find(sign + "_Word")->image.picture->name, "text/en/title/loading");
    // A second New game while leaving asks again (the title's rule): the tap reaches the button.
    Vec3 c = g.e->control_centre(*g.find("NewGame"));
    EXPECT_EQ(g.e->hit_test(c.x, c.y), g.find("NewGame"));
    for (const char* part : {"_Lantern", "_Word", "_Dot1", "_Dot2", "_Dot3"}) {
        Vec3 at = g.find(sign + part)->world_pos();
        EXPECT_NE(g.e->hit_test(at.x, at.y), g.find(sign + part)) << part;
    }

    // The dots light in turn: over one round each is at its brightest once.
    float lit[LoadingSign::kDots] = {};
    for (int f = 0; f < static_cast<int>(LoadingSign::kDots * LoadingSign::kDotSeconds / kDt); ++f) {
        g.step();
        for (int k = 0; k < LoadingSign::kDots; ++k)
            lit[k] = std::max(lit[k], g.alpha(sign + "_Dot" + std::to_string(k + 1)));
    }
    for (int k = 0; k < LoadingSign::kDots; ++k) EXPECT_GT(lit[k], 0.95f) << "dot " << k + 1;
    EXPECT_LT(g.alpha(sign + "_Dot1") + g.alpha(sign + "_Dot2") + g.alpha(sign + "_Dot3"), 2.5f)
        << "not all lit at once";

    Store& prefs = g.play->host().services().prefs;
    prefs.set(prefs.key(player::kLanguageKey), player::kJapanese);
    g.play->host().services().tap_look.calm_motion = true;
    g.step(2);
    EXPECT_EQ(g.find(sign + "_Word")->image.picture->name, "text/ja/title/loading");
    for (int k = 1; k <= LoadingSign::kDots; ++k)
        EXPECT_FLOAT_EQ(g.alpha(sign + "_Dot" + std::to_string(k)), 1.0f) << "calm motion: all lit, still";
}

// The ending: the fade-out darkens the game scene until the clearing picture comes in under its own
// fade (the ending's steps show the two overlays; here they are shown as those steps show them).
// While the dark one of them is too dark to see through, the sign is on; once the clearing
// picture's fade has lifted, it goes.
TEST(LoadingSign, OverTheEndingsDarkUntilTheClearingPicture) {
    Leaving g;
    ASSERT_TRUE(g.play && g.play->host().load("GameScene", g.out)) << g.out.str();
    g.e = &g.play->host().engine();
    g.step(30);
    ASSERT_FALSE(g.play->loading_sign().showing()) << "the front wall";
    g.find("Clear_fadeout")->set_shown(true);
    int dark = 0;
    for (int f = 0; f < static_cast<int>(4.5f / kDt); ++f) {
        g.step();
        if (g.alpha("Clear_fadeout") >= LoadingSign::kWhole) {
            ++dark;
            ASSERT_TRUE(g.play->loading_sign().showing()) << "the dark fade-out, frame " << f;
        }
    }
    EXPECT_GT(dark, 30) << "the fade-out is dark for a while before the clearing picture";
    g.find("Clear_fadein")->set_shown(true);
    g.step();
    EXPECT_TRUE(g.play->loading_sign().showing()) << "the clearing picture's fade still dark";
    g.step(static_cast<int>(4 / kDt));
    EXPECT_FALSE(g.play->loading_sign().showing()) << "the clearing picture is on screen";
}

}  // namespace
}  // namespace tatami
