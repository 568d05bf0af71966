#pragma once
// The window backend: an SDL window and renderer that a frame loop drives, one frame at a time.
// poll() reports what the player did (presses as canvas points, keys as key actions, a close, a
// screenshot) and the caller hands it to the game (docs/window.md); a frame is drawn from the
// engine's draw list and presented; what was drawn can be saved as a PNG. Which mode plays in it
// (play, a screenshot, replays) is the caller's: the window knows no game, no store, no replay
// and no operation.
//
//     std::string error;
//     auto w = Window::open(WindowConfig{}, error);   // nullptr: no display (error says why)
//     w->attach(engine);                              // after the first scene loaded
//     for (;;) {
//         w->begin_frame();
//         const WindowInput& in = w->poll();
//         if (in.quit) break;
//         for (const WindowInput::Press& p : in.presses()) ...   // taps and keys, to the game
//         host.step(dt);   // the game host: the engine's frame and the stores' flush
//         w->sync(); w->draw(); w->present();
//         dt = w->end_frame();
//     }
#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/scene/engine.h"
#include "platform/scene/key_action.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/first_frame.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace tatami {

class TextureCache;

struct WindowConfig {
    // Hidden, at canvas size (720 x 1280 pixels), drawn off screen: SDL's offscreen video driver,
    // else its dummy one, unless SDL_VIDEODRIVER names another. For `tatami shot`.
    bool offscreen = false;
    // Present in step with the display where the renderer can (play); without it frames are capped
    // at 60 a second by end_frame().
    bool vsync = true;
    // The caller paces the frames (the browser calls one frame per animation frame of the page):
    // end_frame() never waits.
    bool paced_outside = false;
    int width = 450, height = 800;  // the window's first size, in screen units
    // Off screen at width x height instead of the canvas's size (the first frame as a window in
    // its first size draws it, for `tatami first-frame`).
    bool offscreen_at_size = false;
};

// What the events of a frame asked of the loop.
struct WindowInput {
    // A press on the canvas, or a key that stands for a tap, in the order they came.
    struct Press {
        bool key = false;
        CanvasPoint at;                      // a press: the canvas point (centre origin, y up)
        KeyAction action = KeyAction::Left;  // a key
    };
    // At most this many a frame; the rest stay queued for the next poll().
    static constexpr int kMostPresses = 32;

    bool quit = false;        // the window was closed (or SIGINT/SIGTERM)
    bool screenshot = false;  // Ctrl+S: save this frame (at screenshot_path())
    std::array<Press, kMostPresses> press_list{};
    int press_count = 0;
    std::span<const Press> presses() const {
        return {press_list.data(), static_cast<std::size_t>(press_count)};
    }
    int focus_move = 0;     // Tab +1, Shift+Tab -1 (each press): through the accessible list
    bool activate = false;  // Enter: the accessible list's current button
};

class Window {
  public:
    // Opens SDL's video, the window and a renderer; nullptr with `error` ("no display: ...") when
    // it cannot. One window per process.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Draws this engine from now on (a new engine: a new picture cache). Then sync().
    bool attach(Engine& e);
    // Follows the engine after scene loads: parses the new pictures; one comparison on an
    // ordinary frame. false when a picture is broken (said on stderr).
    bool sync();

    // The start of a frame, for end_frame()'s pacing.
    void begin_frame();
    // Takes the events that arrived and says what the player did: presses, key actions, a close,
    // Ctrl+S; F11 fullscreen and H the outline are the window's own. The answer is the window's,
    // valid until the next poll(). Pictures that arrived since (the browser's) become textures.
    const WindowInput& poll();
    // Takes and drops the events (a script plays, not the mouse); a resize still rescales.
    void discard_events();
    // Whether the picture would differ from the one drawn last: the engine's revision moved (an
    // object shown, hidden, moved or given a picture, a colour or alpha changed, a fade running, a
    // scene loaded), or the window's own state did (a resize, a new pixel scale and so new textures,
    // an uncovered window, the H outline toggled, another engine attached), or pictures a draw
    // wanted arrived or may be asked for again (the browser's, TextureCache::receive).
    bool needs_draw() const;
    // Clears the output and draws the attached engine's scene (after its frame). Does not present.
    void draw();
    void present();
    // One line in a band along the bottom of the canvas, over the scene (the accessible list's
    // current button); empty: none. Rasterised when it changes (desktop only; the browser has its
    // HTML layer). `percent`: the text size (100, 130, 160), which the band grows with.
    void set_caption(const std::string& text, int percent = 100);
    const std::string& caption() const { return caption_; }
    int caption_percent() const { return caption_percent_; }
    // The renderer the window chose: SDL's name for it ("software", "opengl", ...), or "canvas2d"
    // (the browser's canvas without WebGL).
    const std::string& renderer_name() const { return renderer_name_; }
    // Puts a first frame kept as pixels on screen and presents it, before any engine is attached
    // (the title's loading screen at the start, data/first_frame); false, showing nothing, unless
    // the output is exactly its size (the window's first size, on a screen that draws it 1:1).
    bool present_first_frame(const FirstFrame& frame);
    // What draw() last drew, the whole output, as pixels (before present()); false with `error`.
    bool read_frame(FirstFrame& frame, std::string& error);
    // Saves what draw() last drew (before present()) as a PNG; false with `error`.
    bool save_screenshot(const std::filesystem::path& file, std::string& error);
    // Waits out the rest of the frame where the display does not (no vsync: a 60 a second cap) and
    // returns the next frame's dt: the time since the last end_frame(), clamped to 0.1 s so a stall
    // never fires a burst of timed calls. A later "wait for an event or the next due call" goes here.
    float end_frame();
    // Whether the caller paces the frames (WindowConfig::paced_outside): nothing may wait then.
    bool paced_outside() const { return paced_outside_; }
    // Waits up to `seconds` for an event (it stays queued for the next poll()); returns the seconds
    // waited, which the next end_frame() leaves out of its dt (the caller passes them to the
    // engine as idle time).
    double wait(double seconds);
    // The time since the last end_frame() went by outside the loop (a page that slept between
    // animation frames, its caller passing it to the engine as idle time): the next dt leaves it out.
    void restart_clock();
    // Idle time's preparation, one picture per call; false when none is left. First a picture
    // picked after its scene's pictures were prepared (drawn as nothing until then: preparing it
    // makes needs_draw() true), then one that the last draw() left out because an opaque cover
    // hid it, so the title is ready when its loading screen goes.
    bool warm();
    // Frames drawn and presented so far (for the idle benchmarks and the loop's tests).
    unsigned long long draws() const { return draws_; }
    unsigned long long presents() const { return presents_; }
    // The attached engine's textures (pictures asked for, failed, made); nullptr before attach().
    const TextureCache* textures() const;

  private:
    Window() = default;
    void rescale();
    bool canvas2d_resize();
    struct Stage;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool paced_outside_ = false;
    std::string renderer_name_;
    std::string caption_;
    int caption_percent_ = 100;
    std::unique_ptr<Stage> stage_;
    WindowInput input_;
    // The browser without WebGL: SDL's software renderer draws here, at the canvas's own pixel
    // size, and present() puts it into the canvas through its 2D context.
    SDL_Surface* canvas2d_ = nullptr;
    unsigned long long frame_start_ = 0, last_ = 0;
    bool stale_ = true;
    unsigned long long draws_ = 0, presents_ = 0;
};

}  // namespace tatami
