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
// Hook points kept for later: a frame where nothing changed may skip draw and present (see
// `draw_needed`), and end_frame() may wait for an event or the next due timed call instead of a
// fixed cap.
#ifdef TATAMI_HAVE_WINDOW
#include <filesystem>
#include <memory>
#include <string>

#include "host/game_host.h"
#include "platform/sdl/window.h"

namespace tatami {

class WindowLoop {
  public:
    // Play `host` (its first scene loaded) until the window closes. `first_frame`: print
    // "first frame" once the first frame is presented and end (the start-up benchmark).
    static std::unique_ptr<WindowLoop> play(Window& w, GameHost& host, bool first_frame);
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

  private:
    enum class Mode { Play, Shot, Replays };
    WindowLoop(Mode m, Window& w) : mode_(m), w_(w) {}
    bool play_frame();
    bool shot_frame();
    bool replay_frame();
    void follow_script();  // replays: draw the host of the script now running
    bool end(int status);

    Mode mode_;
    Window& w_;
    GameHost* host_ = nullptr;
    ReplayRun* run_ = nullptr;
    std::size_t script_ = 0;  // replays: the script whose host the window is attached to
    bool first_frame_ = false;
    std::string setup_;
    std::filesystem::path png_;
    float dt_ = 1.0f / 60.0f;
    bool started_ = false;
    bool done_ = false;
    int status_ = 0;
};

}  // namespace tatami
#endif
