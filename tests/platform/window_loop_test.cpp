// The play loop in a window off screen, as the browser drives it (one frame() per callback, never
// waiting): a scene with nothing going on is drawn and presented once, and its later frames neither
// step, draw nor present; a tap that turns the view brings drawing back until it is still again.
// Counts only, no clocks: what a frame does does not depend on its length here.
#ifdef TATAMI_HAVE_WINDOW
#include "window_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "support/test_game.h"

namespace tatami {
namespace {

SceneObject* control_bound_to(Engine& e, const std::string& label) {
    std::vector<DrawItem> on;
    e.controls_on_screen(on);
    for (const DrawItem& d : on)
        for (const Binding& b : d.obj->control->bindings)
            if (b.label == label) return const_cast<SceneObject*>(d.obj);
    return nullptr;
}

TEST(WindowLoop, AStillSceneIsPresentedOnceAndATapDrawsAgain) {
    std::string error;
    std::unique_ptr<Window> w = Window::open(WindowConfig{.offscreen = true, .paced_outside = true}, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->renderer_name(), "software");
    GameHost host(test::game_data(), fixed_settings());
    ASSERT_TRUE(host.load("GameScene", std::cerr));
    auto loop = WindowLoop::play(*w, host, false);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(loop->frame());
    EXPECT_EQ(w->presents(), 1u);  // the first frame; the scene starts in it and then rests
    EXPECT_GE(loop->idle_frames(), 25u);

    SceneObject* right = control_bound_to(host.engine(), "MoveManager.PushButtonRight");
    ASSERT_TRUE(right);
    Vec3 c = host.engine().control_centre(*right);
    host.engine().tap(c.x, c.y);
    // The turned view, and the tap's ripple while it grows and fades (TapLook::kRippleSeconds of
    // the loop's own frame times), then the loop rests again: 20 frames in a row neither step,
    // draw nor present.
    const double tapped = host.engine().clock();
    const auto idle = loop->idle_frames();
    for (int i = 0; i < 200000 && loop->idle_frames() < idle + 20; ++i) ASSERT_TRUE(loop->frame());
    EXPECT_TRUE(host.replay(std::cerr).run("turned", "expect MoveManager.wallNo \"WALL_RIGHT\"\n").ok());
    EXPECT_GE(w->presents(), 2u);  // the turned view
    EXPECT_GE(host.engine().clock() - tapped,
              TapLook::kRippleSeconds);  // resting only once the ripple is gone
    const auto presents = w->presents();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(loop->frame());
    EXPECT_EQ(w->presents(), presents);  // it rests
    EXPECT_EQ(loop->idle_frames(), idle + 20 + 30);
}

std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The play loop's own frames, idle preparation included, run until they rest; then what it last
// presented is the frame `replay --window` draws of the same state. The settings' values are
// pictures first asked for after the scene's pictures were prepared (the panel picks them when it
// starts): the frame that wanted them had none, and the loop must draw again once they are ready.
TEST(WindowLoop, ThePlayLoopSettlesOnTheFrameAReplayDraws) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("settled_frame." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const char* steps[] = {"call SettingsPanel.Push_Settings\n", "call SettingsPanel.Push_Language\n"};
    std::string script = "load GameScene\nframes 2\n";
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(steps[k]);
        script += steps[k] + std::string("frames 2\nscreenshot ") + (dir / "replay.png").string() + "\n";
        {
            std::string error;
            std::unique_ptr<Window> w =
                Window::open(WindowConfig{.offscreen = true, .paced_outside = true}, error);
            ASSERT_TRUE(w) << error;
            GameHost host(test::game_data(), fixed_settings());
            ASSERT_TRUE(host.load("GameScene", std::cerr));
            // Never waiting or sleeping (a test keeps no clock), but otherwise the desktop's loop.
            auto loop = WindowLoop::play(*w, host, WindowLoop::PlayOptions{.wait_when_idle = false});
            auto rest = [&] {
                for (int i = 0, idle = 0; i < 2000 && idle < 30; ++i) {
                    auto before = loop->idle_frames();
                    ASSERT_TRUE(loop->frame());
                    idle = loop->idle_frames() == before ? 0 : idle + 1;
                }
            };
            rest();
            for (int j = 0; j <= k; ++j) {
                ASSERT_TRUE(host.replay(std::cerr).run("step", steps[j]).ok());
                rest();
            }
            ASSERT_TRUE(w->save_screenshot(dir / "play.png", error)) << error;
        }
        {
            std::ofstream(dir / "settled.replay") << script;
            std::string error;
            std::unique_ptr<Window> w = Window::open(WindowConfig{.offscreen = true, .vsync = false}, error);
            ASSERT_TRUE(w) << error;
            std::ostringstream out;
            ReplayRun run(
                {(dir / "settled.replay").string()},
                [] { return std::make_unique<GameHost>(test::game_data(), fixed_settings()); }, out);
            EXPECT_EQ(WindowLoop::replays(*w, run)->run(), 0) << out.str();
        }
        EXPECT_TRUE(file_bytes(dir / "play.png") == file_bytes(dir / "replay.png"))
            << "the play loop rests on another frame than the replay draws: " << dir;
    }
}

// Closing the window while the last changes cannot be saved: the hook shows why and holds the
// close once; the next close ends the game whatever it says. Without a hook a close ends it.
TEST(WindowLoop, AHeldCloseKeepsTheGameOpenOnceAndTheNextCloseEnds) {
    std::string error;
    std::unique_ptr<Window> w = Window::open(WindowConfig{.offscreen = true, .paced_outside = true}, error);
    ASSERT_TRUE(w) << error;
    auto close_window = [] {
        SDL_Event ev{};
        ev.type = SDL_QUIT;
        SDL_PushEvent(&ev);
    };
    for (bool hook : {true, false}) {
        SCOPED_TRACE(hook ? "a hook that holds" : "no hook");
        GameHost host(test::game_data(), fixed_settings());
        ASSERT_TRUE(host.load("GameScene", std::cerr));
        int asked = 0;
        WindowLoop::PlayOptions options{.wait_when_idle = false};
        if (hook) options.hold_quit = [&asked] { return ++asked > 0; };
        auto loop = WindowLoop::play(*w, host, options);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->frame());
        close_window();
        EXPECT_EQ(loop->frame(), hook);
        if (!hook) continue;
        EXPECT_EQ(asked, 1);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->frame());
        close_window();
        EXPECT_FALSE(loop->frame());
        EXPECT_EQ(asked, 1) << "the second close is not asked about";
    }
}

void push_key(SDL_Keycode k) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = k;
    SDL_PushEvent(&ev);
}

void push_press(int lx, int ly) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = lx;
    ev.button.y = ly;
    SDL_PushEvent(&ev);
}

// The window says what happened and does nothing with it: a press is a canvas point, a key an
// action; the game hears of them only through the loop, which hands them to the host.
TEST(WindowLoop, TheWindowReportsPressesAndKeysAndTheLoopHandsThemToTheGame) {
    std::string error;
    std::unique_ptr<Window> w = Window::open(WindowConfig{.offscreen = true, .paced_outside = true}, error);
    ASSERT_TRUE(w) << error;
    GameHost host(test::game_data(), fixed_settings());
    ASSERT_TRUE(host.load("GameScene", std::cerr));
    w->attach(host.engine());
    push_press(10, 20);
    push_key(SDLK_RIGHT);
    push_key(SDLK_3);
    const WindowInput& in = w->poll();
    ASSERT_EQ(in.presses().size(), 3u);
    EXPECT_FALSE(in.presses()[0].key);
    EXPECT_EQ(in.presses()[0].at, (CanvasPoint{10.5f - 360, 640 - 20.5f}));
    EXPECT_TRUE(in.presses()[1].key);
    EXPECT_EQ(in.presses()[1].action, KeyAction::Right);
    EXPECT_EQ(in.presses()[2].action, KeyAction::Slot3);
    host.step(1.0f / 60.0f);
    EXPECT_TRUE(host.replay(std::cerr).run("unturned", "expect MoveManager.wallNo \"WALL_FRONT\"\n").ok())
        << "the window pressed nothing itself";

    auto loop = WindowLoop::play(*w, host, false);
    push_key(SDLK_RIGHT);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->frame());
    EXPECT_TRUE(host.replay(std::cerr).run("turned", "expect MoveManager.wallNo \"WALL_RIGHT\"\n").ok());
    EXPECT_EQ(loop->taps(), 0u) << "a key is no press on the canvas";
    push_press(360, 640);
    ASSERT_TRUE(loop->frame());
    EXPECT_EQ(loop->taps(), 1u);
    EXPECT_EQ(loop->last_tap(), (CanvasPoint{0.5f, -0.5f}));
}

}  // namespace
}  // namespace tatami
#endif
