#ifdef TATAMI_HAVE_WINDOW
#include "window_loop.h"

#include <cstdio>
#include <iostream>

#include "access/speech.h"
#include "platform/sdl/screenshot.h"
#include "player/language.h"

namespace tatami {

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongestWait = 0.5;  // seconds: an idle wait wakes this often even with nothing due
}  // namespace

std::unique_ptr<WindowLoop> WindowLoop::play(Window& w, GameHost& host, PlayOptions options) {
    std::unique_ptr<WindowLoop> l(new WindowLoop(Mode::Play, w));
    l->host_ = &host;
    l->first_frame_ = options.first_frame;
    l->play_ = options;
    l->text_size_key_ = host.engine().services().prefs.key(player::kTextSizeKey);
    if (options.keyboard_list) {
        l->speech_ = std::make_unique<access::Speech>();
        if (std::string why; l->words_.load(host.engine().data_dir(), why))
            l->keys_ = std::make_unique<access::KeyboardList>(l->words_);
        else
            std::fprintf(stderr, "tatami: the accessible list has no words: %s", why.c_str());
    }
    return l;
}

std::unique_ptr<WindowLoop> WindowLoop::shot(Window& w, GameHost& host, std::string setup,
                                             std::filesystem::path png) {
    std::unique_ptr<WindowLoop> l(new WindowLoop(Mode::Shot, w));
    l->host_ = &host;
    l->setup_ = std::move(setup);
    l->png_ = std::move(png);
    return l;
}

std::unique_ptr<WindowLoop> WindowLoop::replays(Window& w, ReplayRun& run) {
    std::unique_ptr<WindowLoop> l(new WindowLoop(Mode::Replays, w));
    l->run_ = &run;
    WindowLoop* loop = l.get();
    run.screenshot = [loop](GameHost&, const std::string& png) {
        loop->follow_script();
        loop->w_.sync();
        loop->w_.draw();
        std::string error;
        bool ok = loop->w_.save_screenshot(png, error);
        if (!ok) std::fprintf(stderr, "tatami: %s\n", error.c_str());
        loop->w_.present();
        return ok;
    };
    return l;
}

bool WindowLoop::end(int status) {
    done_ = true;
    status_ = status;
    return false;
}

bool WindowLoop::frame() {
    if (done_) return false;
    switch (mode_) {
        case Mode::Play:
            return play_frame();
        case Mode::Shot:
            return shot_frame();
        case Mode::Replays:
            return replay_frame();
    }
    return end(1);
}

// What the player did goes to the game: presses as taps, keys as taps on their controls.
void WindowLoop::hand_over(const WindowInput& in) {
    for (const WindowInput::Press& p : in.presses()) {
        if (p.key) {
            host_->press(p.action);
            continue;
        }
        host_->tap(p.at.x, p.at.y);
        ++taps_;
        last_tap_ = p.at;
    }
}

bool WindowLoop::play_frame() {
    if (!started_) {
        started_ = true;
        if (!w_.attach(host_->engine())) return end(1);  // a broken picture before the first frame
    }
    w_.begin_frame();
    const WindowInput& in = w_.poll();
    hand_over(in);
    if (in.quit) {
        host_->store().flush();
        if (held_quit_ || !play_.hold_quit || !play_.hold_quit()) return end(0);
        held_quit_ = true;
    }
    Engine& e = host_->engine();
    // Tab and Enter move through the accessible list and tap its current button (a queued tap,
    // so this frame steps). The band's words are as large as the player's text size.
    if (keys_) {
        bool moved = keys_->frame(e, in.focus_move, in.activate);
        int percent = player::kTextPercent[player::text_size(e.services().prefs, text_size_key_)];
        if (moved || percent != w_.caption_percent()) w_.set_caption(keys_->caption(), percent);
        if (moved && speech_) speech_->say(keys_->caption());
    }
    // Nothing can change this frame: the engine is still, no call falls due within it, and the
    // window shows what it would draw. Only the clock moves.
    const double due = e.next_call_in();
    if (e.still() && (due < 0 || due > dt_) && !w_.needs_draw() && !in.screenshot) {
        e.pass_idle(dt_);
        ++idle_frames_;
    } else {
        host_->step(dt_);
        ++stepped_frames_;
        w_.sync();
        if (w_.needs_draw() || in.screenshot) {
            w_.draw();
            if (in.screenshot) {
                std::filesystem::path file = screenshot_path();
                std::string error;
                if (w_.save_screenshot(file, error))
                    std::fprintf(stderr, "tatami: screenshot saved to %s\n", file.c_str());
                else
                    std::fprintf(stderr, "tatami: no screenshot: %s\n", error.c_str());
            }
            w_.present();
        }
    }
    if (first_frame_) {
        std::printf("first frame\n");
        std::fflush(stdout);
        host_->store().flush();
        return end(0);
    }
    played_ += dt_;
    if (play_.quit_after > 0 && played_ >= play_.quit_after) {
        host_->store().flush();
        return end(0);
    }
    // Idle time prepares pictures, one a frame (a late one makes the next frame draw); with
    // nothing left to prepare, the desktop waits.
    const bool idle = e.still() && !w_.needs_draw();
    if (idle && play_.warm_when_idle && !w_.warm() && play_.wait_when_idle && !w_.paced_outside()) {
        // Wait for an event, or until the frame before the next timed call.
        const double next = e.next_call_in();
        double wait = next < 0 ? kLongestWait : std::min(kLongestWait, next - kFrame);
        if (play_.quit_after > 0) wait = std::min(wait, play_.quit_after - played_);
        if (wait > kFrame) {
            double waited = w_.wait(wait);
            e.pass_idle(waited);
            played_ += waited;
        }
    }
    dt_ = w_.end_frame();
    return true;
}

bool WindowLoop::shot_frame() {
    if (!w_.attach(host_->engine())) return end(1);
    if (!setup_.empty()) {
        host_->step(dt_);  // the scene starts first (its managers place the first view), then the setup
        if (!host_->replay(std::cerr).run("setup", setup_).ok()) return end(1);
    }
    host_->step(dt_);
    if (!w_.sync()) return end(1);
    w_.draw();
    std::string error;
    if (!w_.save_screenshot(png_, error)) {
        std::fprintf(stderr, "tatami: no screenshot: %s\n", error.c_str());
        return end(1);
    }
    return end(0);
}

void WindowLoop::follow_script() {
    if (run_->started() == script_ || !run_->host()) return;
    script_ = run_->started();  // a new script, on a new host
    w_.attach(run_->host()->engine());
}

bool WindowLoop::replay_frame() {
    w_.discard_events();
    if (!run_->step()) return end(run_->finish());
    follow_script();
    w_.sync();
    w_.draw();
    w_.present();
    return true;
}

}  // namespace tatami
#endif
