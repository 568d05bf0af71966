// tatami in the browser: the game host with the browser's backends (the save in IndexedDB, links
// in a new tab, the pictures drawn by the browser, SDL_mixer sound on the page's audio), played in
// the page's canvas by the same window loop as the desktop's. The browser drives it: each
// animation frame of the page is one call of WindowLoop::frame() (emscripten_set_main_loop); there
// is no loop of our own, no waiting and no ASYNCIFY. web/CONTRACT.md says what the page gets.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "host/game_host.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/window.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_pictures.h"
#include "platform/web/web_store.h"
#include "window_loop.h"

using namespace tatami;

namespace {

// The game's data: the page's start-up put it in the module's file system (tatami_pre.js).
constexpr const char* kData = "/data";

struct Game {
    std::unique_ptr<Window> window;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<WindowLoop> loop;
    bool paused = false;
};
Game* g_game = nullptr;

// What tatamiStatus() reads, without a call into the game: frames run, pictures waiting, textures.
int g_status[3] = {0, 0, 0};

void frame() {
    Game& g = *g_game;
    if (!g.loop->frame()) {
        emscripten_cancel_main_loop();
        std::fprintf(stderr, "tatami: the game stopped (status %d)\n", g.loop->status());
        return;
    }
    ++g_status[0];
    g_status[1] = web_picture_stats().pending;
    g_status[2] = web_picture_stats().textures;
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
    HostBackends b;
    b.store = std::move(opened.store);
    auto mixer = std::make_unique<MixerAudio>();
    MixerAudio& audio = *mixer;
    b.audio = std::move(mixer);
    b.browser = std::make_unique<WebBrowser>();
    b.local_ads = true;
    auto host = std::make_unique<GameHost>(kData, settings, std::move(b));
    if (!audio.open(host->engine().clips(), errors)) {
        for (auto& m : errors) std::fprintf(stderr, "tatami: %s\n", m.c_str());
        return 1;
    }
    if (!host->load(host->first_scene(), std::cerr)) return 1;
    g_game = new Game{std::move(window), std::move(host), nullptr};
    g_game->loop = WindowLoop::play(*g_game->window, *g_game->host, false);
    return 0;
}

}  // namespace

// The page's calls (web/CONTRACT.md, through tatami_pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void tatami_flush() {
    if (g_game) g_game->host->store().flush();
}

EMSCRIPTEN_KEEPALIVE void tatami_pause() {
    if (!g_game || g_game->paused) return;
    g_game->paused = true;
    g_game->host->store().flush();
    emscripten_pause_main_loop();
    Mix_Pause(-1);
}

EMSCRIPTEN_KEEPALIVE void tatami_resume() {
    if (!g_game || !g_game->paused) return;
    g_game->paused = false;
    Mix_Resume(-1);
    emscripten_resume_main_loop();
}

EMSCRIPTEN_KEEPALIVE int* tatami_status() {
    return g_status;
}

EMSCRIPTEN_KEEPALIVE const char* tatami_scene() {
    return g_game ? g_game->host->engine().scene_name().c_str() : "";
}
}

int main() {
    if (start() != 0) return 1;
    // 0: at the page's own frame rate (requestAnimationFrame); 1: main() ends here and the page's
    // frames go on calling frame().
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
