#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/sdl/canvas.h"
#include "platform/sdl/caption_band.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/input.h"
#include "platform/sdl/rasteriser.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/window_ripple.h"

namespace tatami {
namespace {

constexpr float kMaxDt = 0.1f;                 // a stall never fires more than 0.1 s of timed calls at once
constexpr float kFrame = 1.0f / 60.0f;         // the cap where the driver gives no vsync
constexpr double kVsyncAtLeast = 1.0 / 240.0;  // a vsynced frame is never shorter (up to 240 Hz)
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

// SDL's X11 start opens an input method in the environment's locale, and Xlib parses that
// locale's whole compose table for it (a UTF-8 locale's: about 12 ms here). The game reads keys,
// never text, so the window's input method is opened in the C locale, whose table is small: LC_ALL
// says C for the length of SDL_Init only and is put back at once (a link opened later starts the
// browser in the player's own locale). Nothing else runs yet that reads the environment.
#ifndef __EMSCRIPTEN__
class PlainInputMethod {
  public:
    PlainInputMethod() {
        if (const char* v = std::getenv("LC_ALL")) had_ = v, set_ = true;
        setenv("LC_ALL", "C", 1);
    }
    ~PlainInputMethod() {
        if (set_)
            setenv("LC_ALL", had_.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    PlainInputMethod(const PlainInputMethod&) = delete;
    PlainInputMethod& operator=(const PlainInputMethod&) = delete;

  private:
    std::string had_;
    bool set_ = false;
};
#else
struct PlainInputMethod {
    PlainInputMethod() {}  // the browser has no X input method
};
#endif

bool init_video(bool offscreen, std::string& error) {
    // One kind of press: a touch also arrives as a left click, a click never as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    PlainInputMethod plain;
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

// Whether OpenGL here is likely a GPU's: a render node of the kernel's graphics drivers exists and
// Mesa is not told to draw in software. Without one, GL would be Mesa's CPU rasteriser: slower to
// start (80-105 ms), 55 MB heavier and no faster than SDL's own software renderer.
bool gpu_likely() {
#ifdef __EMSCRIPTEN__
    return true;  // the browser's WebGL: its GPU, or its own rasteriser, either way the page's
#endif
    if (const char* s = std::getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s && std::strcmp(s, "0") != 0)
        return false;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().starts_with("renderD")) return true;
    return false;
}

// The name OpenGL gives its renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"), read on the renderer's
// own context; empty when the renderer is not OpenGL.
std::string gl_renderer_name(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool software_rasteriser(const std::string& gl_name) {
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (gl_name.find(cpu) != std::string::npos) return true;
    return false;
}

// SDL's software renderer, drawing into the window's own surface; the surface is told not to be a
// texture of an accelerated renderer (SDL's default), which would load OpenGL after all.
SDL_Renderer* software_renderer(SDL_Window* w) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

#ifdef __EMSCRIPTEN__
// The page's canvas when it has no WebGL: the software renderer's pixels put into it through its
// 2D context, at the canvas's own size (CSS size times the pixel ratio, which SDL keeps it at). A
// canvas that cannot give a 2D context is an error the page shows.
EM_JS(void, tatami_canvas2d_put, (const void* pixels, int w, int h), {
    var c = Module['canvas'];
    if (c.width != w || c.height != h) return;  // resized since: the next frame draws at the new size
    var k = Module['tatamiCanvas2d'];
    if (!k || k.image.width != w || k.image.height != h) {
        var g = c.getContext('2d');
        if (!g) throw new Error('the canvas gives neither WebGL nor a 2D context');
        k = Module['tatamiCanvas2d'] = {g : g, image : g.createImageData(w, h)};
    }
    k.image.data.set(HEAPU8.subarray(pixels, pixels + w * h * 4));
    k.g.putImageData(k.image, 0, 0);
});

// The canvas's size in pixels (its backing store).
void canvas_pixels(int& w, int& h) {
    if (emscripten_get_canvas_element_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 ||
        h <= 0)
        w = kCanvasW, h = kCanvasH;
}

// Mouse and touch arrive in the window's units (CSS pixels); a window's renderer would turn them
// into logical units itself, a surface's does not, so this does, the same way: through the
// letterbox of the canvas's pixels.
int canvas2d_events(void* window, SDL_Event* ev) {
    int x = 0, y = 0;
    int* ex = nullptr;
    int* ey = nullptr;
    if (ev->type == SDL_MOUSEBUTTONDOWN || ev->type == SDL_MOUSEBUTTONUP) {
        ex = &ev->button.x, ey = &ev->button.y;
    } else if (ev->type == SDL_MOUSEMOTION) {
        ex = &ev->motion.x, ey = &ev->motion.y;
    } else {
        return 0;
    }
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &ww, &wh);
    canvas_pixels(pw, ph);
    if (ww <= 0 || wh <= 0) return 0;
    Letterbox b = letterbox(pw, ph);
    float px = static_cast<float>(*ex) * pw / ww, py = static_cast<float>(*ey) * ph / wh;
    x = static_cast<int>(std::floor((px - b.x) / b.scale));
    y = static_cast<int>(std::floor((py - b.y) / b.scale));
    *ex = x, *ey = y;
    return 0;
}
#endif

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

// What the window keeps per engine: the picture textures and the drawer.
struct Window::Stage {
    Engine& e;
    std::unique_ptr<Rasteriser> rasteriser;
    TextureCache cache;
    SceneDrawer drawer;
    TapRipple ripple;
#ifndef __EMSCRIPTEN__
    CaptionBand caption;
#endif
    std::uint64_t loads = ~0ull;
    bool outline = false;
    std::uint64_t drawn_revision = ~0ull;  // the engine's revision() when last drawn
    bool mark_drawn = false;               // the last draw showed the tap's ripple

#ifndef __EMSCRIPTEN__
    Stage(Engine& engine, SDL_Renderer* r)
        : e(engine),
          rasteriser(platform_rasteriser()),
          cache(r, *rasteriser),
          drawer(r, cache),
          ripple(engine),
          caption(r) {}
#else
    Stage(Engine& engine, SDL_Renderer* r)
        : e(engine),
          rasteriser(platform_rasteriser()),
          cache(r, *rasteriser),
          drawer(r, cache),
          ripple(engine) {}
#endif
};

std::unique_ptr<Window> Window::open(const WindowConfig& c, std::string& error) {
    if (!init_video(c.offscreen, error)) return nullptr;
    std::unique_ptr<Window> w(new Window);
    Uint32 flags = c.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const bool canvas_size = c.offscreen && !c.offscreen_at_size;
    int width = canvas_size ? kCanvasW : c.width, height = canvas_size ? kCanvasH : c.height;
    w->window_ =
        SDL_CreateWindow("tatami", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, kCanvasW / 8, kCanvasH / 8);
    SDL_Renderer*& r = w->renderer_;
    // The GPU where there is one; SDL's software renderer off screen, without a GPU and where
    // OpenGL turns out to be a CPU rasteriser. SDL_RENDER_DRIVER, when set, is the user's choice.
    const bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    if (!c.offscreen && (chosen || gpu_likely())) {
        Uint32 accel = SDL_RENDERER_ACCELERATED | (c.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r = SDL_CreateRenderer(w->window_, -1, accel);
        if (!r && c.vsync) r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
        // In the browser the page's WebGL is kept whatever draws it: after a WebGL context the
        // canvas gives no other.
        if (r && !chosen && !kBrowser && software_rasteriser(gl_renderer_name(r))) {
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
#ifdef __EMSCRIPTEN__
    if (!r) {
        w->canvas2d_resize();
        r = w->renderer_;
        SDL_AddEventWatch(canvas2d_events, w->window_);
    }
#endif
    if (!r) r = software_renderer(w->window_);
    if (!r) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    w->paced_outside_ = c.paced_outside;
    // SDL's software renderer reports vsync but its present never waits for the display.
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    w->renderer_name_ = w->canvas2d_ ? "canvas2d" : info.name ? info.name : "";
    SDL_RenderSetLogicalSize(r, kCanvasW, kCanvasH);
    SDL_RenderSetIntegerScale(r, SDL_FALSE);
    w->last_ = SDL_GetPerformanceCounter();
    return w;
}

Window::~Window() {
    stage_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
#ifdef __EMSCRIPTEN__
    if (canvas2d_) {
        SDL_DelEventWatch(canvas2d_events, window_);
        SDL_FreeSurface(canvas2d_);
    }
#endif
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool Window::attach(Engine& e) {
    stale_ = true;
    stage_.reset();
    stage_ = std::make_unique<Stage>(e, renderer_);
#ifndef __EMSCRIPTEN__
    stage_->caption.set(caption_, caption_percent_);
#endif
    rescale();
    return sync();
}

// The browser's 2D canvas: a surface (and its renderer) at the canvas's pixel size, made again when
// that changed; true when it was. The textures of the old renderer go with it, so the stage does
// too (the pictures are drawn again at the new size anyway).
bool Window::canvas2d_resize() {
#ifdef __EMSCRIPTEN__
    int pw = 0, ph = 0;
    canvas_pixels(pw, ph);
    if (canvas2d_ && canvas2d_->w == pw && canvas2d_->h == ph) return false;
    Engine* e = stage_ ? &stage_->e : nullptr;
    stage_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (canvas2d_) SDL_FreeSurface(canvas2d_);
    canvas2d_ = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ABGR8888);  // R, G, B, A bytes
    renderer_ = canvas2d_ ? SDL_CreateSoftwareRenderer(canvas2d_) : nullptr;
    if (!renderer_) return false;
    SDL_RenderSetLogicalSize(renderer_, kCanvasW, kCanvasH);
    SDL_RenderSetIntegerScale(renderer_, SDL_FALSE);
    if (e) stage_ = std::make_unique<Stage>(*e, renderer_);
    return true;
#else
    return false;
#endif
}

void Window::rescale() {
    stale_ = true;  // the output changed size (or screen): everything is drawn again
    if (canvas2d_ && canvas2d_resize() && stage_) sync();
    if (!stage_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    stage_->cache.set_scale(letterbox(w, h).scale);
}

bool Window::sync() {
    Stage& st = *stage_;
    if (st.e.scene_loads() == st.loads) return true;
    st.loads = st.e.scene_loads();
    std::vector<std::string> errors;
    bool ok = st.cache.check(st.e.pictures(), errors);
    for (auto& m : errors) std::fprintf(stderr, "tatami: %s\n", m.c_str());
    return ok;
}

void Window::begin_frame() {
    frame_start_ = SDL_GetPerformanceCounter();
}

const WindowInput& Window::poll() {
    WindowInput& in = input_;
    in = WindowInput{};
    // Pictures that arrived (the browser's) or may be asked for again: the frame is due again.
    if (stage_ && stage_->cache.receive(stage_->e.clock())) stale_ = true;
    SDL_Event ev;
    while (in.press_count < WindowInput::kMostPresses && SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) {
            in.quit = true;
        } else if (resized(ev)) {
            rescale();
        } else if (ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                  ev.window.event == SDL_WINDOWEVENT_RESTORED)) {
            stale_ = true;  // uncovered or back from the task bar: what was shown may be gone
        } else if (ev.type == SDL_MOUSEBUTTONDOWN) {
            if (auto p = tap_from_event(ev)) in.press_list[in.press_count++] = {.key = false, .at = *p};
        } else if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
            SDL_Keycode k = ev.key.keysym.sym;
            if (k == SDLK_F11) {
                toggle_fullscreen(window_);
            } else if (k == SDLK_s && (ev.key.keysym.mod & KMOD_CTRL)) {
                in.screenshot = true;
            } else if (k == SDLK_h) {
                if (stage_) stage_->outline = !stage_->outline;
                stale_ = true;
            } else if (KeyAction a; key_action(k, a)) {
                in.press_list[in.press_count++] = {.key = true, .at = {}, .action = a};
            } else if (k == SDLK_TAB) {
                in.focus_move += (ev.key.keysym.mod & KMOD_SHIFT) ? -1 : 1;
            } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                in.activate = true;
            }
        }
    }
    return in;
}

void Window::set_caption(const std::string& text, int percent) {
    if (text == caption_ && percent == caption_percent_) return;
    caption_ = text;
    caption_percent_ = percent;
#ifndef __EMSCRIPTEN__
    if (stage_) stage_->caption.set(text, percent);
#endif
    stale_ = true;
}

void Window::discard_events() {
    stale_ = true;  // replays draw every frame
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    rescale();
}

bool Window::needs_draw() const {
    // The tap's ripple (the window's own) is drawn while it runs, and once more after, without
    // it. (Pictures on their way, the browser's, are drawn the frame they arrive: poll() marks it
    // stale.)
    return stale_ || !stage_ || stage_->e.revision() != stage_->drawn_revision || stage_->ripple.running() ||
           stage_->mark_drawn;
}

const TextureCache* Window::textures() const {
    return stage_ ? &stage_->cache : nullptr;
}

void Window::draw() {
    stale_ = false;
    if (!stage_) return;
    stage_->drawer.draw(stage_->e, stage_->outline);
    stage_->ripple.draw(renderer_, stage_->cache);  // over the scene
#ifndef __EMSCRIPTEN__
    stage_->caption.draw();
#endif
    stage_->drawn_revision = stage_->e.revision();
    stage_->mark_drawn = stage_->ripple.running();
    ++draws_;
}

bool Window::warm() {
    if (!stage_) return false;
    // A picture picked after the scene's were prepared drew as nothing: once it is ready, the
    // frame is drawn again.
    bool redraw = false;
    if (stage_->cache.prepare_late(redraw)) {
        stale_ |= redraw;
        return true;
    }
    return stage_->drawer.warm(stage_->e);
}

double Window::wait(double seconds) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 t0 = SDL_GetPerformanceCounter();
    int ms = static_cast<int>(std::clamp(seconds, 0.0, 3600.0) * 1000.0);
    SDL_WaitEventTimeout(nullptr, ms);  // the event stays queued for the next poll()
    Uint64 t1 = SDL_GetPerformanceCounter();
    last_ += t1 - t0;  // the next dt counts the time after the wait only
    return static_cast<double>(t1 - t0) / freq;
}

void Window::restart_clock() {
    last_ = SDL_GetPerformanceCounter();
}

void Window::present() {
    SDL_RenderPresent(renderer_);
#ifdef __EMSCRIPTEN__
    if (canvas2d_) tatami_canvas2d_put(canvas2d_->pixels, canvas2d_->w, canvas2d_->h);
#endif
    ++presents_;
}

bool Window::present_first_frame(const FirstFrame& f) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow != f.w || oh != f.h) return false;
    if (f.argb.size() != static_cast<std::size_t>(f.w) * static_cast<std::size_t>(f.h)) return false;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, f.w, f.h);
    if (!t) return false;
    SDL_UpdateTexture(t, nullptr, f.argb.data(), f.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    // Pixel for pixel over the whole output: the logical size's scale is left out for this copy.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderCopy(renderer_, t, nullptr, nullptr);
    SDL_RenderSetLogicalSize(renderer_, kCanvasW, kCanvasH);
    SDL_RenderPresent(renderer_);
    SDL_DestroyTexture(t);
    ++presents_;
    stale_ = true;
    return true;
}

bool Window::read_frame(FirstFrame& f, std::string& error) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        error = std::string("the window has no area: ") + SDL_GetError();
        return false;
    }
    f.w = ow, f.h = oh;
    f.argb.assign(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh), 0);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    const int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, f.argb.data(), ow * 4);
    SDL_RenderSetLogicalSize(renderer_, kCanvasW, kCanvasH);
    if (read != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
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
