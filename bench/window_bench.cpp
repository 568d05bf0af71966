// The window's figures: CPU time of one frame (the game scene's update and its drawing from cached
// textures, with SDL's software renderer, so every pixel is the CPU's), the time from starting the
// program to its first frame on screen, and the peak resident memory of the program, at the first
// frame and after visiting every view of the atlas.
//
//   build/bench/window_bench                        (SDL's dummy video driver where there is no display)
//   xvfb-run -s "-screen 0 720x1280x24" build/bench/window_bench    (the real X window for the children)
//
// BM_FrameChosenRenderer: one frame of the game scene in the window the game itself opens
//   (Window::open: the renderer it chooses, named in the label) that turns the view, so every
//   frame changes what is drawn and is drawn and presented: cpu_p50_ms and cpu_p99_ms are the CPU
//   time of the frame's thread (CLOCK_THREAD_CPUTIME_ID) per frame, wall_p99_ms its wall time.
// BM_SkippedFrame: a frame of the play loop when nothing changed (events polled, the engine still,
//   nothing to draw: only the clock moves), in the same window.
// BM_LeaveForTheGame: the game as it is played (PlayHost: the drawn advertisement, the loading
//   sign), New game at 5.5 s of the title, then 60 frames a second of game time to the game scene,
//   each drawn and presented in the same window: the frames the screen shows the dark fade wall
//   (alpha 0.75 and more) with neither the loading sign nor the advertisement (the longest run of
//   them), the frames with the sign, and the wall time of the frame that loads the game scene
//   (behind the advertisement).
#ifdef TATAMI_HAVE_WINDOW
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

#include "bench_game.h"
#include "host/loading_sign.h"
#include "host/play_host.h"
#include "platform/ads/local_ad_client.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/svg_rasteriser.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/window.h"

extern char** environ;

namespace tatami {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// Runs the program with `args`; returns its exit status, its peak resident memory (ru_maxrss, kB)
// and the time until it printed its first line (or exited). The child's ru_maxrss starts from this
// process's own at the spawn, so these run before the frame benchmarks grow it.
struct Run {
    int status = -1;
    long max_rss_kb = 0;
    double first_line_ms = 0;
};
Run run(const std::vector<std::string>& args) {
    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e) env_s.push_back(*e);
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) env_s.push_back("SDL_VIDEODRIVER=dummy");
    if (!std::getenv("SDL_AUDIODRIVER")) env_s.push_back("SDL_AUDIODRIVER=dummy");  // synthesis included
    std::vector<char*> env, argv;
    for (auto& s : env_s) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> all = {TATAMI_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& s : all) argv.push_back(s.data());
    argv.push_back(nullptr);

    int out[2];
    Run res;
    if (pipe(out) != 0) return res;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = Clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return res;
    }
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') {
    }
    res.first_line_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    while (read(out[0], &c, 1) == 1) {
    }
    close(out[0]);
    struct rusage ru {};
    int st = 0;
    wait4(pid, &st, 0, &ru);
    res.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    res.max_rss_kb = ru.ru_maxrss;
    return res;
}

fs::path scratch(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tatami-bench-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d / name;
}

// From exec to "first frame": a first start (no save yet), the title scene drawn and presented.
void BM_StartToFirstFrame(benchmark::State& state) {
    std::vector<double> ms;
    long rss = 0;
    for (auto _ : state) {
        fs::path save = scratch("save.db");
        fs::remove(save);
        Run r = run({"--first-frame", "--save", save.string()});
        if (r.status != 0) state.SkipWithError("tatami --first-frame failed");
        state.SetIterationTime(r.first_line_ms / 1000.0);
        ms.push_back(r.first_line_ms);
        rss = std::max(rss, r.max_rss_kb);
    }
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["peak_rss_MB"] = static_cast<double>(rss) / 1024.0;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Every view of the atlas drawn once in the window (each picture on screen rasterised and kept):
// the peak resident memory of a whole tour.
void BM_PeakMemoryVisitingEveryView(benchmark::State& state) {
    std::ifstream atlas(fs::path(TATAMI_SOURCE_DATA) / "scenes" / "GameScene" / "atlas.json");
    nlohmann::json j = nlohmann::json::parse(atlas);
    std::string script = "load GameScene\nframes 1\n";
    int views = 0;
    // The cells are the children of `move`, wherever the atlas puts it.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (o.value("name", "") == "move") {
            for (auto& cell : o["children"]) {
                script += "set MoveManager.wallNo \"" + cell["name"].get<std::string>() +
                          "\"\ncall MoveManager.Display\nframes 1\n";
                ++views;
            }
            return;
        }
        if (o.contains("children"))
            for (auto& c : o["children"]) walk(c);
    };
    for (auto& o : j["objects"]) walk(o);
    fs::path file = scratch("tour.replay");
    std::ofstream(file) << script;
    long rss = 0;
    for (auto _ : state) {
        Run r = run({"replay", "--window", file.string()});
        if (r.status != 0) state.SkipWithError("the tour replay failed");
        rss = std::max(rss, r.max_rss_kb);
    }
    state.counters["views"] = views;
    state.counters["peak_rss_MB"] = static_cast<double>(rss) / 1024.0;
}
BENCHMARK(BM_PeakMemoryVisitingEveryView)->Iterations(1)->Unit(benchmark::kMillisecond);

// A whole game in the window (tests/e2e/whole_game.replay: New game to the ending, the title and
// Continue, every frame drawn and presented): the peak resident memory over all of it, against
// the 64 MB it should stay under (`budget_ratio` below 1 meets it).
void BM_PeakMemoryWholeGame(benchmark::State& state) {
    fs::path replay = fs::path(TATAMI_SOURCE_DATA).parent_path() / "tests" / "e2e" / "whole_game.replay";
    long rss = 0;
    for (auto _ : state) {
        Run r = run({"replay", "--window", replay.string()});
        if (r.status != 0) state.SkipWithError("the whole-game replay failed");
        rss = std::max(rss, r.max_rss_kb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(rss) / 1024.0;
    state.counters["budget_ratio"] = static_cast<double>(rss) / 1024.0 / 64.0;
}
BENCHMARK(BM_PeakMemoryWholeGame)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of the game scene: update, draw and present. `software`: SDL's dummy video driver and
// software renderer, so every pixel is blended by this thread (the worst case); otherwise the
// display's own driver and an accelerated renderer, as the game plays (skipped without a display).
void frames(benchmark::State& state, bool software) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    if (software) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if ((!software && !std::getenv("DISPLAY")) || SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, w, h, software ? SDL_WINDOW_HIDDEN : 0);
    SDL_Renderer* r =
        win ? SDL_CreateRenderer(win, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
            : nullptr;
    if (!r) {
        state.SkipWithError("no renderer");
        if (win) SDL_DestroyWindow(win);
        SDL_Quit();
        return;
    }
    SDL_RenderSetLogicalSize(r, kCanvasW, kCanvasH);
    {
        MemoryStore store;
        bench::BenchGame g(store);
        SvgRasteriser svg;
        TextureCache cache(r, svg);
        std::vector<std::string> errors;
        cache.check(g.engine->pictures(), errors);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        cache.set_scale(letterbox(ow, oh).scale);
        SceneDrawer drawer(r, cache);
        drawer.draw(*g.engine, false);  // the first draw rasterises what is on screen
        int before = cache.rasterisations();
        std::vector<double> ms;
        ms.reserve(1 << 16);
        for (auto _ : state) {
            auto t0 = Clock::now();
            g.host.step(1.0f / 60.0f);
            drawer.draw(*g.engine, false);
            SDL_RenderPresent(r);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        state.counters["p50_ms"] = percentile(ms, 0.50);
        state.counters["p99_ms"] = percentile(ms, 0.99);
        state.counters["images"] = drawer.drawn();
        state.counters["rasterised_per_frame"] =
            static_cast<double>(cache.rasterisations() - before) / static_cast<double>(ms.size());
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
void BM_FrameSoftware(benchmark::State& state) {
    frames(state, true);
}
void BM_FrameWindow(benchmark::State& state) {
    frames(state, false);
}
BENCHMARK(BM_FrameSoftware)->Args({450, 800})->Args({720, 1280})->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FrameWindow)->Args({450, 800})->Args({720, 1280})->Unit(benchmark::kMicrosecond)->MinTime(2.0);

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The window as the game opens it, the game scene in it; nullptr (and the benchmark skipped)
// without a display.
std::unique_ptr<Window> game_window(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Window> w = Window::open(WindowConfig{}, error);
    if (!w) state.SkipWithError(error.c_str());
    return w;
}

void BM_FrameChosenRenderer(benchmark::State& state) {
    std::unique_ptr<Window> w = game_window(state);
    if (!w) return;
    MemoryStore store;
    bench::BenchGame g(store);
    Engine& e = *g.engine;
    w->attach(e);
    // The four walls in turn: a view switch each frame (the atlas moves, the bar redraws).
    const char* walls[] = {"WALL_FRONT", "WALL_RIGHT", "WALL_BACK", "WALL_LEFT"};
    auto turn = [&](int i) {
        g.host.replay(std::cerr).run("turn", std::string("set MoveManager.wallNo \"") + walls[i % 4] +
                                                 "\"\ncall MoveManager.Display\n");
    };
    for (int i = 0; i < 4; ++i) {  // every wall drawn once: its pictures rasterised
        turn(i);
        g.host.step(1.0f / 60.0f);
        w->draw();
        w->present();
    }
    std::vector<double> cpu, wall;
    cpu.reserve(1 << 16);
    wall.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        turn(++i);  // the replay's parsing is not the frame's
        state.ResumeTiming();
        auto t0 = Clock::now();
        double c0 = thread_cpu_ms();
        w->poll();
        g.host.step(1.0f / 60.0f);
        w->sync();
        if (w->needs_draw()) {
            w->draw();
            w->present();
        }
        cpu.push_back(thread_cpu_ms() - c0);
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    state.SetLabel(w->renderer_name());
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.50);
    state.counters["cpu_p99_ms"] = percentile(cpu, 0.99);
    state.counters["wall_p99_ms"] = percentile(wall, 0.99);
    state.counters["presented"] = static_cast<double>(w->presents());
}
BENCHMARK(BM_FrameChosenRenderer)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_SkippedFrame(benchmark::State& state) {
    std::unique_ptr<Window> w = game_window(state);
    if (!w) return;
    MemoryStore store;
    bench::BenchGame g(store);
    Engine& e = *g.engine;
    w->attach(e);
    g.host.step(1.0f / 60.0f);
    w->draw();
    w->present();
    g.host.step(1.0f / 60.0f);
    const auto presents = w->presents();
    std::uint64_t skipped = 0;
    for (auto _ : state) {
        w->poll();
        const double due = e.next_call_in();
        if (e.still() && (due < 0 || due > 1.0 / 60.0) && !w->needs_draw()) {
            e.pass_idle(1.0 / 60.0);
            ++skipped;
        } else {
            g.host.step(1.0f / 60.0f);
            if (w->needs_draw()) {  // the window's first exposure
                w->draw();
                w->present();
            }
        }
    }
    state.SetLabel(w->renderer_name());
    state.counters["skipped"] = static_cast<double>(skipped);
    state.counters["presented"] = static_cast<double>(w->presents() - presents);
}
BENCHMARK(BM_SkippedFrame)->Unit(benchmark::kMicrosecond);

void BM_LeaveForTheGame(benchmark::State& state) {
    std::unique_ptr<Window> w = game_window(state);
    if (!w) return;
    int bare = 0, longest_bare = 0, signed_frames = 0;
    double load_ms = 0;
    for (auto _ : state) {
        auto play = build_play_host(TATAMI_SOURCE_DATA, fixed_settings(), PlayParts{}, std::cerr);
        if (!play || !play->host().load("TitleScene", std::cerr)) return state.SkipWithError("no title");
        Engine& e = play->host().engine();
        w->attach(e);
        auto frame = [&] {
            w->poll();
            play->host().step(1.0f / 60.0f);
            w->sync();
            w->draw();
            w->present();
        };
        for (int f = 0; f < 330; ++f) frame();  // the loading screen, into the fade-in
        SceneObject* wall = e.find("Fadewall");
        SceneObject* panel = e.find(LocalAdClient::kPanel);
        Vec3 c = e.control_centre(*e.find("NewGame"));
        e.tap(c.x, c.y);
        bare = longest_bare = signed_frames = 0;
        for (int f = 0; f < 400 && e.scene_name() == "TitleScene"; ++f) {
            auto t0 = Clock::now();
            frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (e.scene_name() != "TitleScene") {
                load_ms = ms;
                break;
            }
            const bool sign = play->loading_sign().showing();
            signed_frames += sign;
            bare = wall->image.color.a >= LoadingSign::kWhole && !sign && !panel->visible() ? bare + 1 : 0;
            longest_bare = std::max(longest_bare, bare);
        }
    }
    state.SetLabel(w->renderer_name());
    state.counters["bare_dark_frames"] = longest_bare;
    state.counters["sign_frames"] = signed_frames;
    state.counters["load_frame_ms"] = load_ms;
}
BENCHMARK(BM_LeaveForTheGame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tatami

BENCHMARK_MAIN();
#else
int main() {
    return 0;
}
#endif
