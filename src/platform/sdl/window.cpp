#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/canvas.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/input.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/screenshot.h"

namespace tatami {
namespace {

constexpr float kMaxDt = 0.1f;                 // a stall never fires more than 0.1 s of timed calls at once
constexpr float kFrame = 1.0f / 60.0f;         // the cap where the driver gives no vsync
constexpr double kVsyncAtLeast = 1.0 / 240.0;  // a vsynced frame is never shorter (up to 240 Hz)

bool init_video(bool offscreen, std::string& error) {
    // One kind of press: a touch also arrives as a left click, a click never as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (offscreen && !std::getenv("SDL_VIDEODRIVER")) {
        for (const char* driver : {"offscreen", "dummy"}) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        }
    } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        return true;
    }
    error = std::string("no display: ") + SDL_GetError();
    return false;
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

bool resized(const SDL_Event& ev) {
    return ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED);
}

}  // namespace

// What the window keeps per engine: the picture textures, the drawer and the keys' controls.
struct Window::Stage {
    Engine& e;
    PictureCache cache;
    SceneDrawer drawer;
    KeyControls keys;
    std::uint64_t loads = ~0ull;
    bool outline = false;

    Stage(Engine& engine, SDL_Renderer* r) : e(engine), cache(r), drawer(r, cache) {}
};

std::unique_ptr<Window> Window::open(const WindowConfig& c, std::string& error) {
    if (!init_video(c.offscreen, error)) return nullptr;
    std::unique_ptr<Window> w(new Window);
    Uint32 flags = c.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = c.offscreen ? kCanvasW : c.width, height = c.offscreen ? kCanvasH : c.height;
    w->window_ =
        SDL_CreateWindow("tatami", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, kCanvasW / 8, kCanvasH / 8);
    SDL_Renderer*& r = w->renderer_;
    if (!c.offscreen && c.vsync) {
        r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r) r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    } else if (!c.offscreen) {
        r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!r) r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->paced_outside_ = c.paced_outside;
    SDL_RenderSetLogicalSize(r, kCanvasW, kCanvasH);
    SDL_RenderSetIntegerScale(r, SDL_FALSE);
    w->last_ = SDL_GetPerformanceCounter();
    return w;
}

Window::~Window() {
    stage_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool Window::attach(Engine& e) {
    stage_.reset();
    stage_ = std::make_unique<Stage>(e, renderer_);
    rescale();
    return sync();
}

void Window::rescale() {
    if (!stage_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    stage_->cache.set_scale(letterbox(w, h).scale);
}

bool Window::sync() {
    Stage& st = *stage_;
    if (st.e.scene_loads() == st.loads) return true;
    st.loads = st.e.scene_loads();
    st.keys.resolve(st.e);
    std::vector<std::string> errors;
    bool ok = st.cache.check(st.e.pictures(), errors);
    for (auto& m : errors) std::fprintf(stderr, "tatami: %s\n", m.c_str());
    return ok;
}

void Window::begin_frame() {
    frame_start_ = SDL_GetPerformanceCounter();
}

WindowInput Window::poll() {
    WindowInput in;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) {
            in.quit = true;
        } else if (resized(ev)) {
            rescale();
        } else if (ev.type == SDL_MOUSEBUTTONDOWN) {
            if (auto p = tap_from_event(ev); p && stage_) stage_->e.tap(p->x, p->y);
        } else if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
            SDL_Keycode k = ev.key.keysym.sym;
            if (k == SDLK_F11) {
                toggle_fullscreen(window_);
            } else if (k == SDLK_s && (ev.key.keysym.mod & KMOD_CTRL)) {
                in.screenshot = true;
            } else if (k == SDLK_h) {
                if (stage_) stage_->outline = !stage_->outline;
            } else if (KeyAction a; key_action(k, a) && stage_) {
                stage_->keys.press(stage_->e, a);
            }
        }
    }
    return in;
}

void Window::discard_events() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    rescale();
}

void Window::draw() {
    if (stage_) stage_->drawer.draw(stage_->e, stage_->outline);
}

void Window::present() {
    SDL_RenderPresent(renderer_);
}

bool Window::save_screenshot(const std::filesystem::path& file, std::string& error) {
    return tatami::save_screenshot(renderer_, file, error);
}

float Window::end_frame() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    // Without vsync, the cap. With it, a frame far shorter than any screen's refresh means the
    // present did not wait (a minimised window on some drivers): capped the same way.
    double spent = static_cast<double>(now - frame_start_) / freq;
    if (!paced_outside_ && (!vsync_ || spent < kVsyncAtLeast)) {
        if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
        now = SDL_GetPerformanceCounter();
    }
    float dt = std::clamp(static_cast<float>(static_cast<double>(now - last_) / freq), 0.0f, kMaxDt);
    last_ = now;
    return dt;
}

}  // namespace tatami
