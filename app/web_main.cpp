// tatami in the browser: the game host with the browser's backends (the save in IndexedDB, links
// in a new tab, the pictures drawn by the browser, sound mixed into the page's audio), played in
// the page's canvas by the same window loop as the desktop's. The browser drives it: each
// animation frame of the page is one call of WindowLoop::frame() (emscripten_set_main_loop); there
// is no loop of our own, no waiting and no ASYNCIFY. While nothing can change (the engine still,
// nothing to draw, no picture on its way, no timed call due within two frames) the page asks for
// no animation frames at all: it sleeps until a press, a key, a resize, a picture arriving or the
// frame before the next due call or the next try of a picture whose download failed, and the
// time asleep passes to the engine as idle time, so every timed call falls due when it would have.
// web/CONTRACT.md says what the page gets.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "access/screen_reader.h"
#include "host/play_host.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/window.h"
#include "platform/store/save_file.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_save_files.h"
#include "platform/web/web_store.h"
#include "player/language.h"
#include "window_loop.h"

using namespace tatami;

// Hands the page (web/access.js) the accessible list, on a frame whose words changed
// (library_tatami.js).
extern "C" void tatami_access_send(const char* json);

namespace {

// The game's data: the page's start-up put it in the module's file system (tatami_pre.js).
constexpr const char* kData = "/data";

struct Game {
    std::unique_ptr<Window> window;
    std::unique_ptr<PlayHost> play;
    std::unique_ptr<WindowLoop> loop;
    GameHost& host() { return play->host(); }
    access::Words words;
    std::unique_ptr<access::ScreenReader> reader;  // the accessible list the page mirrors
    bool asleep = false;
    double slept_at = 0;          // emscripten_get_now() when it fell asleep
    int awake = 0;                // frames since the last wake
    bool shown_whole = false;     // a frame has been drawn with every picture it shows
    MixerAudio* audio = nullptr;  // the host's: its device opens once the first frame is whole
};
Game* g_game = nullptr;

// What tatamiStatus() reads without a call into the game: frames run, pictures waiting, textures
// made, the game clock, presses that became taps, and the last one (canvas pixels, top left, y
// down; -1 before the first).
// `kWhole`: 1 once a frame has been drawn with every picture it shows (none still on its way), 0
// while the last frame drawn lacked one (or none has been drawn yet); `kAsleep`: 1 while the page
// asks for no frames (nothing can change until an event or the next due call).
// `kFirstWhole`: the moment (performance.now(), ms) the first such frame was drawn; 0 before.
enum { kFrames, kPending, kShown, kClock, kTaps, kLastX, kLastY, kWhole, kAsleep, kFirstWhole, kStatusSize };
double g_status[kStatusSize] = {0, 0, 0, 0, 0, -1, -1, 0, 0, 0};

// The reader knows from a few compares that most frames changed nothing; only the others build
// and send the list.
void show_access_list(Game& g) {
    if (!g.reader || !g.reader->refresh(g.host().engine())) return;
    const access::Screen& s = g.reader->screen();
    nlohmann::json buttons = nlohmann::json::array();
    for (const access::Button& b : s.buttons) buttons.push_back(b.name);
    nlohmann::json j = {{"generation", g.reader->generation()},
                        {"lang", player::kLanguageCode[g.reader->language()]},
                        {"heading", s.heading},
                        {"line", s.line},
                        {"clue", s.clue},
                        {"panel", s.panel},
                        {"said", g.reader->announcement()},
                        {"buttons", buttons}};
    tatami_access_send(j.dump().c_str());
}

}  // namespace

// library_tatami.js: wakes the game (tatami_wake) at the first press, key, resize or picture, or
// after `ms` milliseconds (< 0: no timer).
extern "C" void tatami_sleep(double ms);
extern "C" void tatami_wake();

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kAwakeAtLeast = 15;  // frames after a wake: the event that woke it reaches the game

// After a frame: nothing can change before the next due call, so no frames are asked for until then.
void sleep_if_idle(Game& g, bool warming) {
    Engine& e = g.host().engine();
    if (++g.awake < kAwakeAtLeast) return;
    const TextureCache* pictures = g.window->textures();
    if (warming || !e.still() || g.window->needs_draw() || (pictures && pictures->asked() > 0)) return;
    double due = e.next_call_in();
    if (pictures && pictures->next_retry() >= 0) {  // a picture that did not arrive is asked again
        const double retry = std::max(0.0, pictures->next_retry() - e.clock());
        if (due < 0 || retry < due) due = retry;
    }
    if (due >= 0 && due < 2 * kFrameSeconds) return;
    g.asleep = true;
    g_status[kAsleep] = 1;
    g.slept_at = emscripten_get_now();
    emscripten_pause_main_loop();
    tatami_sleep(due < 0 ? -1.0 : (due - kFrameSeconds) * 1000.0);
}

// The game cannot go on: the page shows why, with a reload (its onAbort).
void tell_page_stopped(const std::string& why) {
    EM_ASM(
        {
            if (Module['onAbort']) Module['onAbort'](UTF8ToString($0));
        },
        why.c_str());
}

void frame() {
    Game& g = *g_game;
    const unsigned long long draws = g.window->draws();
    if (!g.loop->frame()) {
        emscripten_cancel_main_loop();
        std::fprintf(stderr, "tatami: the game stopped (status %d)\n", g.loop->status());
        tell_page_stopped("status " + std::to_string(g.loop->status()));
        return;
    }
    // The pictures an opaque cover hides now (the title under its loading screen) are asked for
    // once the first frame is on screen whole, so they are there when it goes and never delay
    // it; nothing to do on most frames.
    bool warming = g.shown_whole && g.window->warm();
    ++g_status[kFrames];
    const TextureCache* pictures = g.window->textures();
    g_status[kPending] = pictures ? pictures->pending() : 0;
    g.play->pictures_waiting(g_status[kPending] > 0);  // the loading sign stays until they come
    g_status[kShown] = pictures ? pictures->rasterisations() : 0;
    g_status[kClock] = g.host().engine().clock();
    show_access_list(g);
    if (g.loop->taps() > 0) {  // the canvas pixel of the last press the game took as a tap
        g_status[kTaps] = static_cast<double>(g.loop->taps());
        g_status[kLastX] = g.loop->last_tap().x + kCanvasW / 2.0 - 0.5;
        g_status[kLastY] = kCanvasH / 2.0 - g.loop->last_tap().y - 0.5;
    }
    if (g.window->draws() != draws) g_status[kWhole] = g_status[kPending] == 0 ? 1 : 0;
    if (!g.shown_whole && g_status[kWhole] == 1) {
        g.shown_whole = true;
        g_status[kFirstWhole] = emscripten_get_now();
        g.audio->start_device();  // the page's audio, after the first frame rather than before it
    }
    sleep_if_idle(g, warming);
}

int start() {
    std::vector<std::string> errors;
    Settings settings = Settings::load(std::filesystem::path(kData) / "settings.json", {}, errors);
    for (auto& e : errors) std::fprintf(stderr, "tatami: bad setting: %s\n", e.c_str());
    if (!errors.empty()) return 1;

    std::string error;
    auto window = Window::open(WindowConfig{.vsync = false, .paced_outside = true}, error);
    if (!window) {
        std::fprintf(stderr, "tatami: %s\n", error.c_str());
        return 1;
    }
    WebStore::OpenResult opened = WebStore::open();
    if (!opened.message.empty()) std::fprintf(stderr, "tatami: %s\n", opened.message.c_str());
    PlayParts parts{.backends = {}, .first = opened.notice};
    parts.backends.store = std::move(opened.store);
    WebStore::OpenResult settings_opened = WebStore::open_settings();
    if (!settings_opened.message.empty())
        std::fprintf(stderr, "tatami: %s\n", settings_opened.message.c_str());
    parts.backends.prefs = std::move(settings_opened.store);
    auto audio = std::make_unique<MixerAudio>();
    MixerAudio* mixer = audio.get();
    parts.backends.audio = std::move(audio);
    parts.backends.browser = std::make_unique<WebBrowser>();
    parts.backends.save_files = std::make_unique<WebSaveFiles>();
    auto play = build_play_host(kData, settings, std::move(parts), std::cerr);
    if (!play || !play->host().load(play->host().first_scene(), std::cerr)) return 1;
    g_game = new Game{std::move(window), std::move(play), nullptr, {}, nullptr};
    g_game->audio = mixer;
    if (std::string why; g_game->words.load(kData, why))
        g_game->reader = std::make_unique<access::ScreenReader>(g_game->words);
    else
        std::fprintf(stderr, "tatami: the accessible list has no words: %s\n", why.c_str());
    // The browser paces the frames: the loop never waits, and a frame where nothing can change
    // only moves the clock.
    g_game->loop = WindowLoop::play(
        *g_game->window, g_game->host(),
        WindowLoop::PlayOptions{.wait_when_idle = false, .keyboard_list = false, .warm_when_idle = false});
    return 0;
}

}  // namespace

// The page's calls (web/CONTRACT.md, through tatami_pre.js).
extern "C" {

// The page's language (navigator.language, "ja-JP"): the game's text follows it while the player
// has chosen no language in the settings. Any time, before or after the start.
EMSCRIPTEN_KEEPALIVE void tatami_set_language(const char* locale) {
    player::set_system_language(player::language_from_locale(locale ? locale : ""));
    tatami_wake();  // its words are drawn by the next frames
}

// The end of a tap, from the page's gesture handler: a press (or key) no frame has played yet is
// played now, inside the handler, so a link it opens is allowed its new tab (library_tatami.js).
EMSCRIPTEN_KEEPALIVE void tatami_frame_now() {
    if (!g_game || g_game->play->paused()) return;
    if (SDL_HasEvent(SDL_MOUSEBUTTONDOWN) || SDL_HasEvent(SDL_KEYDOWN)) frame();
}

EMSCRIPTEN_KEEPALIVE void tatami_flush() {
    if (!g_game) return;
    g_game->host().store().flush();
    g_game->host().services().prefs.flush();
}

// The page's wake-up (library_tatami.js): the time asleep passes to the engine as idle time (up to
// just before the next due call, which the next frame then runs), and the frames start again.
EMSCRIPTEN_KEEPALIVE void tatami_wake() {
    if (!g_game || !g_game->asleep) return;
    Game& g = *g_game;
    g.asleep = false;
    g_status[kAsleep] = 0;
    g.awake = 0;
    Engine& e = g.host().engine();
    double slept = (emscripten_get_now() - g.slept_at) / 1000.0;
    const double due = e.next_call_in();
    if (due >= 0) slept = std::min(slept, std::max(0.0, due - 0.001));
    e.pass_idle(slept);
    g.window->restart_clock();
    g_status[kClock] = e.clock();
    if (!g.play->paused()) emscripten_resume_main_loop();
}

EMSCRIPTEN_KEEPALIVE void tatami_pause() {
    if (!g_game || g_game->play->paused()) return;
    g_game->play->pause();
    g_game->host().services().prefs.flush();
    emscripten_pause_main_loop();
}

EMSCRIPTEN_KEEPALIVE void tatami_resume() {
    if (!g_game || !g_game->play->paused()) return;
    g_game->play->resume();
    if (g_game->asleep)
        tatami_wake();
    else
        emscripten_resume_main_loop();
}

EMSCRIPTEN_KEEPALIVE double* tatami_status() {
    // Asleep, the game's clock runs on all the same (it is passed on at the wake).
    if (g_game && g_game->asleep)
        g_status[kClock] =
            g_game->host().engine().clock() + (emscripten_get_now() - g_game->slept_at) / 1000.0;
    return g_status;
}

// What draws the canvas: "opengles2" (WebGL) or "canvas2d" (its 2D context, without WebGL).
EMSCRIPTEN_KEEPALIVE const char* tatami_renderer() {
    return g_game ? g_game->window->renderer_name().c_str() : "";
}

// The save as a file the player keeps (platform/store/save_file.h): the text of the file, the same
// that `tatami export` writes on the desktop.
EMSCRIPTEN_KEEPALIVE const char* tatami_export() {
    static std::string text;
    if (!g_game) return "";
    auto hi = static_cast<std::uint64_t>(emscripten_random() * 4294967296.0),
         lo = static_cast<std::uint64_t>(emscripten_random() * 4294967296.0);
    text = encode_save_file(g_game->host().store(), hi << 32 | lo);
    return text.c_str();
}

// A file's text in place of the game saved here: "loaded" (the title follows, with its Continue),
// "ask" when the save holds a game and `replace` is 0 (nothing changed; ask the player first),
// else "refused: WHY" and nothing changed.
EMSCRIPTEN_KEEPALIVE const char* tatami_import(const char* text, int replace) {
    static std::string result;
    if (!g_game) return "refused: the game is not running";
    SaveFileRead read = decode_save_file(text ? text : "");
    if (!read.ok()) return (result = "refused: " + read.error).c_str();
    Store& store = g_game->host().store();
    if (holds_a_game(store.entries()) && !replace) return "ask";
    replace_store(store, read.keys);
    store.flush();
    if (!g_game->host().load("TitleScene", std::cerr)) return "refused: the title could not be loaded";
    return "loaded";
}

// The page's word that the browser would not promise to keep the save (and the page is not on the
// home screen): once, the game's own notice says how to keep it.
EMSCRIPTEN_KEEPALIVE void tatami_advise_home_screen() {
    if (g_game) g_game->play->notice(SaveNotice::AddToHomeScreen);
}

// The save's notice on screen now ("notice.save.browser"), "" for none.
EMSCRIPTEN_KEEPALIVE const char* tatami_notice() {
    return g_game ? SaveNotices::kKeys[static_cast<int>(g_game->play->notices().showing())] : "";
}

EMSCRIPTEN_KEEPALIVE const char* tatami_scene() {
    return g_game ? g_game->host().engine().scene_name().c_str() : "";
}

// For the page's tests: the named object's tap rectangle in canvas pixels (left, top, width,
// height; top left, y down) and whether a tap at its centre reaches it now. 0: no such control.
EMSCRIPTEN_KEEPALIVE int tatami_control(const char* name, double* out) {
    if (!g_game) return 0;
    Engine& e = g_game->host().engine();
    SceneObject* o = e.find(name);
    if (!o || !o->control) return 0;
    Vec3 c = e.control_centre(*o);
    LogicalRect l = canvas_to_logical(Rect{c.x, c.y, o->control->rect.w, o->control->rect.h});
    out[0] = l.x;
    out[1] = l.y;
    out[2] = l.w;
    out[3] = l.h;
    out[4] = e.hit_test(c.x, c.y) == o ? 1 : 0;
    return 1;
}

// The accessible list's button `index` of the list numbered `generation` (the one the page shows):
// taps its control at its centre as a finger would, when it takes a tap there now. 1 if it did.
EMSCRIPTEN_KEEPALIVE int tatami_access_activate(double generation, int index) {
    if (!g_game || !g_game->reader || index < 0 ||
        generation != static_cast<double>(g_game->reader->generation()))
        return 0;
    tatami_wake();  // the tap is delivered by the next frame
    return g_game->reader->activate(g_game->host().engine(), static_cast<std::size_t>(index)) ? 1 : 0;
}

// For the page's tests: whether the named object is drawn now (it and every parent shown).
EMSCRIPTEN_KEEPALIVE int tatami_shown(const char* name) {
    if (!g_game) return 0;
    SceneObject* o = g_game->host().engine().find(name);
    return o && o->visible() ? 1 : 0;
}

// For the page's tests: the player's setting under `key` ("SET_LANGUAGE"), or -1 when unset.
EMSCRIPTEN_KEEPALIVE int tatami_setting(const char* key) {
    if (!g_game) return -1;
    Store& p = g_game->host().services().prefs;
    return p.get(p.key(key), -1);
}

// The page's save (tatami_pre.js) cannot write the record: a transaction failed, or the database
// went with the site's data and cannot be opened again. Said once, until a write succeeds again.
EMSCRIPTEN_KEEPALIVE void tatami_save_failed(const char* why) {
    if (!g_game) return;
    g_game->play->message(std::string("progress cannot be saved in this browser just now (") + why +
                          "); the game goes on and keeps trying");
    g_game->play->notice(SaveNotice::CannotSave);
}

EMSCRIPTEN_KEEPALIVE void tatami_save_again() {
    if (!g_game) return;
    g_game->play->message("progress is being saved again");
    g_game->play->notice(SaveNotice::SavingAgain);
}

// For the page's tests: MANAGER.FIELD or MANAGER.FIELD[i] as JSON (field_json), or "" when there
// is no such field or entry.
EMSCRIPTEN_KEEPALIVE const char* tatami_field(const char* ref) {
    static std::string out;
    out = g_game ? field_json(g_game->host().engine(), ref) : std::string();
    return out.c_str();
}
}

int main() {
    // Reduce motion starts on where the page's system asks for less motion and the player has
    // not chosen (the settings' Calm motion row, kept in the settings record, always wins).
    player::set_system_calm_motion(
        EM_ASM_INT({
            var w = window;
            return w.matchMedia && w.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
        }) != 0);
    if (start() != 0) {
        tell_page_stopped("it could not start; the console says why");
        return 1;
    }
    // 0: at the page's own frame rate (requestAnimationFrame); 1: main() ends here and the page's
    // frames go on calling frame().
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
