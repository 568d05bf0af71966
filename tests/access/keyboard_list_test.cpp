// The accessible list from the keyboard: Tab and Shift+Tab walk its buttons round, Enter taps the
// current one through the hit test, the current button follows its name when the list changes;
// and in a window, the keys arrive as SDL events and the band shows the current name.
#include "access/keyboard_list.h"

#include <gtest/gtest.h>

#include "navigation/move_manager.h"
#include "support/test_game.h"
#ifdef TATAMI_HAVE_WINDOW
#include <SDL.h>

#include "window_loop.h"
#endif

namespace tatami {
namespace {

access::Words load_words() {
    access::Words w;
    std::string why;
    EXPECT_TRUE(w.load(test::game_data(), why)) << why;
    return w;
}

TEST(KeyboardList, TabWalksTheButtonsAndEnterTapsTheCurrentOne) {
    test::TestGame g;
    access::Words w = load_words();
    access::KeyboardList k(w);
    g.load("GameScene");
    g.frames(1);
    EXPECT_FALSE(k.frame(*g.engine, 0, false));
    EXPECT_EQ(k.caption(), "");
    const auto& buttons = k.reader().screen().buttons;
    ASSERT_GT(buttons.size(), 3u);
    EXPECT_TRUE(k.frame(*g.engine, 1, false));
    EXPECT_EQ(k.caption(), buttons[0].name);
    k.frame(*g.engine, -1, false);
    EXPECT_EQ(k.caption(), buttons.back().name) << "Shift+Tab from the first goes round to the last";
    // Enter does nothing without a current button, and taps the desk once it is current.
    access::KeyboardList fresh(w);
    fresh.frame(*g.engine, 0, true);
    g.frames(1);
    EXPECT_EQ(g.manager<MoveManager>("MoveManager").wallNo, "WALL_FRONT");
    for (int i = 0; i < 40 && k.caption() != "the desk"; ++i) k.frame(*g.engine, 1, false);
    ASSERT_EQ(k.caption(), "the desk");
    k.frame(*g.engine, 0, true);
    g.frames(1);
    EXPECT_EQ(g.manager<MoveManager>("MoveManager").wallNo, "DESK");
    // The desk's list has no "the desk": nothing is current until Tab.
    EXPECT_TRUE(k.frame(*g.engine, 0, false));
    EXPECT_EQ(k.caption(), "");
    // A button of the same name stays current when the list changes (the bar's hint).
    for (int i = 0; i < 40 && k.caption() != "hint"; ++i) k.frame(*g.engine, 1, false);
    ASSERT_EQ(k.caption(), "hint");
    k.frame(*g.engine, 0, true);
    g.frames(1);
    k.frame(*g.engine, 0, false);
    EXPECT_EQ(k.caption(), "") << "the hint panel's list has no \"hint\"";
}

#ifdef TATAMI_HAVE_WINDOW
void press(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    ev.key.keysym.mod = mod;
    SDL_PushEvent(&ev);
}

TEST(KeyboardList, InTheWindowTabNamesTheButtonInTheBandAndEnterTapsIt) {
    std::string error;
    std::unique_ptr<Window> win = Window::open(WindowConfig{.offscreen = true, .paced_outside = true}, error);
    ASSERT_TRUE(win) << error;
    GameHost host(test::game_data(), fixed_settings());
    ASSERT_TRUE(host.load("GameScene", std::cerr));
    auto loop = WindowLoop::play(*win, host, false);
    ASSERT_TRUE(loop->frame());
    EXPECT_EQ(win->caption(), "");
    for (int i = 0; i < 40 && win->caption() != "the painting"; ++i) {
        press(SDLK_TAB);
        ASSERT_TRUE(loop->frame());
    }
    ASSERT_EQ(win->caption(), "the painting");
    press(SDLK_TAB, KMOD_LSHIFT);
    ASSERT_TRUE(loop->frame());
    EXPECT_NE(win->caption(), "the painting");
    press(SDLK_TAB);
    ASSERT_TRUE(loop->frame());
    ASSERT_EQ(win->caption(), "the painting");
    const auto presents = win->presents();
    press(SDLK_RETURN);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->frame());
    EXPECT_TRUE(host.replay(std::cerr).run("entered", "expect MoveManager.wallNo \"EPASS\"\n").ok());
    EXPECT_GT(win->presents(), presents);
}
#endif

}  // namespace
}  // namespace tatami
