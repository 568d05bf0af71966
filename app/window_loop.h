#pragma once
// The three ways of playing in a window as one frame loop around GameHost::step:
//   play      the host given; presses and keys from the window; paced to the display; Ctrl+S shoots
//   shot      one frame (after an optional setup script) drawn off screen and saved; then it ends
//   replays   scripts one after another, each on its own host, every frame drawn and presented;
//             the events are dropped (the script plays, not the mouse); `screenshot` lines work
// frame() runs one frame and says whether to go on, so a caller that owns the loop (a browser's
// frame callback) calls it once per callback, and run() is `while (frame()) {}` for the desktop.
//
// One frame: events in, the host's step, the pictures of a new scene, draw, present, pacing.
//
// Play draws and presents only when something changed (Window::needs_draw: the engine's revision,
// a resize, new textures, the H outline). The rules still run at their rate while anything can
// change; once the engine is still (the last frame changed nothing and no tap is queued, see
// Engine::still) a frame is skipped: the engine's clock moves by its dt (Engine::pass_idle) and
// nothing else runs, so a timed call still falls due on time. On the desktop the loop then waits
// for an event or for the frame before the next due timed call (SDL_WaitEventTimeout), first
// using the idle time to rasterise pictures hidden under a cover; an idle window costs next to
// nothing and presents nothing.
//
// In the browser, call frame() from the frame callback (emscripten_set_main_loop(cb, 0, 1), one
// call per animation frame) on a Window opened with WindowConfig::paced_outside (or with
// PlayOptions{.wait_when_idle = false}): the loop never waits or sleeps (the browser paces it); a
// frame with nothing to do polls the events, compares two counters, moves the clock and returns
// true without stepping, drawing or presenting (a few microseconds). idle_frames() counts those.
// Nothing else is needed from the caller: keep calling frame() every animation frame.
#ifdef TATAMI_HAVE_WINDOW
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "access/keyboard_list.h"
#include "access/speech.h"
#include "host/game_host.h"
#include "platform/sdl/window.h"

namespace tatami {

class WindowLoop {
  public:
    // Play `host` (its first scene loaded) until the window closes. `first_frame`: print
    // "first frame" once the first frame is presented and end (the start-up benchmark).
    struct PlayOptions {
        bool first_frame = false;    // print "first frame" once the first frame is presented and end
        bool wait_when_idle = true;  // false: never wait or sleep (a caller paces the frames)
        double quit_after = 0;       // > 0: end after this many seconds of play (idle benchmarks)
        // Asked when the window is closed, after the frame's changes are handed to the save:
        // true keeps the game open this once (it has shown the player why: the last changes
        // cannot be saved); the next close ends the loop whatever it says.
        std::function<bool()> hold_quit = {};
        bool keyboard_list = true;  // Tab / Enter through the accessible list, its name in a band
        // Idle frames prepare pictures (Window::warm); false: the caller does, when it chooses (the
        // browser, once its first frame is on screen whole).
        bool warm_when_idle = true;
    };
    static std::unique_ptr<WindowLoop> play(Window& w, GameHost& host, PlayOptions options);
    static std::unique_ptr<WindowLoop> play(Window& w, GameHost& host, bool first_frame) {
        return play(w, host, PlayOptions{.first_frame = first_frame});
    }
    // Draw one frame of `host` (its scene loaded) after running `setup` (replay lines, may be
    // empty) and save it to `png`.
    static std::unique_ptr<WindowLoop> shot(Window& w, GameHost& host, std::string setup,
                                            std::filesystem::path png);
    // Play the scripts of `run`, drawing each frame.
    static std::unique_ptr<WindowLoop> replays(Window& w, ReplayRun& run);

    // One frame; false once the loop has ended (then status() is the exit status).
    bool frame();
    int run() {
        while (frame()) {
        }
        return status_;
    }
    int status() const { return status_; }
    // Play frames that changed nothing and ran neither the step nor drawing, and those that ran.
    unsigned long long idle_frames() const { return idle_frames_; }
    unsigned long long stepped_frames() const { return stepped_frames_; }
    // Play: the presses handed to the game as taps so far, and the last one's canvas point.
    unsigned long long taps() const { return taps_; }
    CanvasPoint last_tap() const { return last_tap_; }

  private:
    enum class Mode { Play, Shot, Replays };
    WindowLoop(Mode m, Window& w) : mode_(m), w_(w) {}
    bool play_frame();
    bool shot_frame();
    bool replay_frame();
    void follow_script();  // replays: draw the host of the script now running
    bool end(int status);
    void hand_over(const WindowInput& in);

    Mode mode_;
    Window& w_;
    bool held_quit_ = false;  // a close was held once: the next one quits
    GameHost* host_ = nullptr;
    ReplayRun* run_ = nullptr;
    std::size_t script_ = 0;  // replays: the script whose host the window is attached to
    bool first_frame_ = false;
    PlayOptions play_{};
    double played_ = 0;  // seconds of play, for quit_after
    unsigned long long idle_frames_ = 0, stepped_frames_ = 0, taps_ = 0;
    CanvasPoint last_tap_;
    std::string setup_;
    std::filesystem::path png_;
    access::Words words_;                         // play with keyboard_list: the list's words
    std::unique_ptr<access::KeyboardList> keys_;  // and the list the keys move through
    KeyId text_size_key_ = 0;                     // the player's text size, for the band
    std::unique_ptr<access::Speech> speech_;      // the band's name said aloud, where spd-say is
    float dt_ = 1.0f / 60.0f;
    bool started_ = false;
    bool done_ = false;
    int status_ = 0;
};

}  // namespace tatami
#endif
