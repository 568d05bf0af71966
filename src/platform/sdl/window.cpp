#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "platform/ads/ad_client.h"
#include "platform/ads/local_ad_client.h"
#include "platform/browser/browser.h"
#include "platform/replay/replay.h"
#include "platform/scene/engine.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/input.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/screenshot.h"

namespace tatami {
namespace {

constexpr float kMaxDt = 0.1f;                 // a stall never fires more than 0.1 s of timed calls at once
constexpr float kFrame = 1.0f / 60.0f;         // the cap where the driver gives no vsync
constexpr double kVsyncAtLeast = 1.0 / 240.0;  // a vsynced frame is never shorter (up to 240 Hz)

// SDL itself: video up on construction, everything down on destruction.
struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

enum class Mode { Play, Shot, Replay };

bool open_sdl(Sdl& s, const WindowOptions& o, Mode mode) {
    // One kind of press: a touch also arrives as a left click, a click never as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const bool offscreen = mode == Mode::Shot && !std::getenv("SDL_VIDEODRIVER");
    bool up = false;
    if (offscreen) {
        for (const char* driver : {"offscreen", "dummy"}) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if ((up = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)) break;
        }
    } else {
        up = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!up) {
        std::fprintf(stderr, "tatami: no display: %s (try --headless)\n", SDL_GetError());
        return false;
    }
    Uint32 flags = mode == Mode::Shot ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = mode == Mode::Shot ? kCanvasW : o.width, h = mode == Mode::Shot ? kCanvasH : o.height;
    s.window = SDL_CreateWindow("tatami", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!s.window) {
        std::fprintf(stderr, "tatami: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, kCanvasW / 8, kCanvasH / 8);
    if (mode == Mode::Play) {
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    } else if (mode == Mode::Replay) {
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        std::fprintf(stderr, "tatami: cannot draw in the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_RenderSetLogicalSize(s.renderer, kCanvasW, kCanvasH);
    SDL_RenderSetIntegerScale(s.renderer, SDL_FALSE);
    return true;
}

// What the window keeps per engine: the picture textures, the drawer and the keys' controls.
struct Stage {
    Engine& e;
    SDL_Renderer* r;
    PictureCache cache;
    SceneDrawer drawer;
    KeyControls keys;
    std::uint64_t loads = 0;
    bool outline = false;

    Stage(Engine& engine, SDL_Renderer* renderer)
        : e(engine), r(renderer), cache(renderer), drawer(renderer, cache) {
        rescale();
    }
    void rescale() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        cache.set_scale(letterbox(w, h).scale);
    }
    // After a scene load: parse its new pictures and find the keys' controls. Per frame this is
    // one comparison.
    bool sync() {
        if (e.scene_loads() == loads) return true;
        loads = e.scene_loads();
        keys.resolve(e);
        std::vector<std::string> errors;
        bool ok = cache.check(e.pictures(), errors);
        for (auto& m : errors) std::fprintf(stderr, "tatami: %s\n", m.c_str());
        return ok;
    }
    void draw() { drawer.draw(e, outline); }
};

bool load_first(Engine& e, const std::string& scene) {
    std::vector<LoadIssue> issues;
    bool ok = e.load_scene(scene, issues);
    for (auto& i : issues) std::fprintf(stderr, "tatami: %s\n", i.text().c_str());
    return ok;
}

void save_shot(SDL_Renderer* r, const std::filesystem::path& file) {
    std::string error;
    if (save_screenshot(r, file, error))
        std::fprintf(stderr, "tatami: screenshot saved to %s\n", file.c_str());
    else
        std::fprintf(stderr, "tatami: no screenshot: %s\n", error.c_str());
}

void toggle_fullscreen(SDL_Window* w) {
    bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The key's action, if it stands for a control.
bool key_action(SDL_Keycode k, KeyAction& a) {
    switch (k) {
        case SDLK_LEFT:
            a = KeyAction::Left;
            return true;
        case SDLK_RIGHT:
            a = KeyAction::Right;
            return true;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
            a = KeyAction::Back;
            return true;
        case SDLK_0:
            a = KeyAction::Slot10;
            return true;
        default:
            if (k >= SDLK_1 && k <= SDLK_9) {
                a = static_cast<KeyAction>(static_cast<int>(KeyAction::Slot1) + (k - SDLK_1));
                return true;
            }
            return false;
    }
}

int play(Sdl& s, Store& store, const Settings& settings, const WindowOptions& o) {
    MixerAudio audio;
    SystemBrowser browser;
    Engine e(o.data, Services{&store, &audio, &browser, nullptr, &settings});
    if (o.register_types) o.register_types(e.registry());
    LocalAdClient ads(e);  // the placeholder banner and panel, drawn and tapped as scene objects
    std::vector<std::string> errors;
    if (!audio.open(e.clips(), errors)) {
        for (auto& m : errors) std::fprintf(stderr, "tatami: %s\n", m.c_str());
        return 1;
    }
    if (!load_first(e, o.first_scene)) return 1;
    Stage st(e, s.renderer);
    if (!st.sync()) return 1;

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    float dt = kFrame;
    bool running = true;
    while (running) {
        Uint64 start = SDL_GetPerformanceCounter();
        bool shoot = false;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                        st.rescale();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (auto p = tap_from_event(ev)) e.tap(p->x, p->y);
                    break;
                case SDL_KEYDOWN: {
                    SDL_Keycode k = ev.key.keysym.sym;
                    if (k == SDLK_F11) {
                        if (!ev.key.repeat) toggle_fullscreen(s.window);
                    } else if (k == SDLK_s && (ev.key.keysym.mod & KMOD_CTRL)) {
                        shoot = !ev.key.repeat;
                    } else if (k == SDLK_h) {
                        if (!ev.key.repeat) st.outline = !st.outline;
                    } else if (KeyAction a; key_action(k, a) && !ev.key.repeat) {
                        st.keys.press(e, a);
                    }
                    break;
                }
                default:
                    break;
            }
        }
        if (!running) break;
        e.frame(dt);
        st.sync();
        st.draw();
        if (shoot) save_shot(s.renderer, screenshot_path());
        SDL_RenderPresent(s.renderer);
        if (o.quit_after_first_frame) {
            std::printf("first frame\n");
            std::fflush(stdout);
            break;
        }

        Uint64 now = SDL_GetPerformanceCounter();
        // Without vsync, the cap. With it, a frame far shorter than any screen's refresh means the
        // present did not wait (a minimised window on some drivers): capped the same way.
        double spent = static_cast<double>(now - start) / freq;
        if (!s.vsync || spent < kVsyncAtLeast) {
            if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
        dt = std::clamp(static_cast<float>(static_cast<double>(now - last) / freq), 0.0f, kMaxDt);
        last = now;
    }
    store.flush();
    return 0;
}

int shot(Sdl& s, Store& store, const Settings& settings, const WindowOptions& o) {
    RecordingAudio audio;
    RecordingBrowser browser;
    RecordingAdClient ads;
    Engine e(o.data, Services{&store, &audio, &browser, &ads, &settings});
    if (o.register_types) o.register_types(e.registry());
    if (!load_first(e, o.first_scene)) return 1;
    Stage st(e, s.renderer);
    if (!st.sync()) return 1;
    if (!o.setup.empty()) {
        e.frame(kFrame);  // the scene starts first (its managers place the first view), then the setup
        Replay r(e, audio, browser, ads, std::cerr);
        if (!r.run("setup", o.setup).ok()) return 1;
    }
    e.frame(kFrame);
    if (!st.sync()) return 1;
    st.draw();
    std::string error;
    if (!save_screenshot(s.renderer, o.screenshot, error)) {
        std::fprintf(stderr, "tatami: no screenshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int replays(Sdl& s, Store& store, const Settings& settings, const WindowOptions& o) {
    int passed = 0, failed = 0;
    bool parse_error = false;
    for (const std::string& file : o.replays) {
        MemoryStore own;
        Store* used = o.replay_store_shared ? &store : &own;
        RecordingAudio audio;
        RecordingBrowser browser;
        RecordingAdClient ads;
        Engine e(o.data, Services{used, &audio, &browser, &ads, &settings});
        if (o.register_types) o.register_types(e.registry());
        Stage st(e, s.renderer);
        Replay r(e, audio, browser, ads, std::cout);
        r.after_frame = [&] {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the script plays, not the mouse
            st.rescale();
            st.sync();
            st.draw();
            SDL_RenderPresent(s.renderer);
        };
        r.screenshot = [&](const std::string& png) {
            st.sync();
            st.draw();
            std::string error;
            bool ok = save_screenshot(s.renderer, png, error);
            if (!ok) std::fprintf(stderr, "tatami: %s\n", error.c_str());
            SDL_RenderPresent(s.renderer);
            return ok;
        };
        ReplayResult res = r.run_file(file);
        passed += res.passed;
        failed += res.failed;
        parse_error |= res.parse_error;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 && !parse_error ? 0 : 1;
}

}  // namespace

int run_window(Store& store, const Settings& settings, const WindowOptions& o) {
    Mode mode = !o.replays.empty() ? Mode::Replay : !o.screenshot.empty() ? Mode::Shot : Mode::Play;
    Sdl s;
    if (!open_sdl(s, o, mode)) return 1;
    switch (mode) {
        case Mode::Shot:
            return shot(s, store, settings, o);
        case Mode::Replay:
            return replays(s, store, settings, o);
        case Mode::Play:
            break;
    }
    return play(s, store, settings, o);
}

}  // namespace tatami
