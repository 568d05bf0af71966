#include "app.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "flush_report.h"
#include "host/game_host.h"
#include "host/play_host.h"
#include "host/save_notices.h"
#include "lint/game_lint.h"
#include "platform/audio/synth.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "player/language.h"
#ifdef TATAMI_HAVE_WINDOW
#include "first_frame.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/svg_rasteriser.h"
#include "platform/sdl/window.h"
#include "window_loop.h"
#endif

namespace fs = std::filesystem;

namespace tatami {

std::string default_save_display() {
    fs::path p = default_save_path();
    return p.empty() ? "none: no home folder was found" : p.string();
}

fs::path find_data(const Options& o) {
    if (!o.data.empty()) return o.data;
    std::error_code ec;
    // Next to the program first (an installed tree: bin/../share/tatami/data), then the source tree.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path().parent_path() / "share" / "tatami" / "data";
        if (fs::exists(installed / "settings.json", ec)) return installed;
    }
    if (fs::exists(fs::path(TATAMI_SOURCE_DATA) / "settings.json", ec)) return TATAMI_SOURCE_DATA;
    return TATAMI_INSTALL_DATA;
}

namespace {

bool load_settings(const Options& o, const fs::path& data, Settings& s) {
    std::vector<std::string> errors;
    s = Settings::load(data / "settings.json", o.settings, errors);
    for (auto& e : errors) std::fprintf(stderr, "tatami: bad setting: %s\n", e.c_str());
    return errors.empty();
}

std::vector<std::string> scene_names(const fs::path& data) {
    std::error_code ec;
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(data / "scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A --verbose start: the scene data's warnings, as lint gives them (a load never prints them).
void print_warnings(const Options& o, const fs::path& data, const Settings& settings) {
    if (!o.verbose) return;
    GameHost host(data, settings);
    for (const std::string& name : scene_names(data))
        for (auto& i : host.engine().check_scene(name))
            if (i.warning) std::fprintf(stderr, "tatami: %s\n", i.text().c_str());
}

// The player's settings beside the save, in a file of their own: a new game never resets them.
// None when it cannot be opened: the settings last for this run only.
std::unique_ptr<SqliteStore> open_settings_beside(const fs::path& save) {
    fs::path file = save.parent_path() / (save.stem().string() + ".settings" + save.extension().string());
    auto prefs = SqliteStore::open(file);
    if (!prefs.message.empty()) std::fprintf(stderr, "tatami: settings: %s\n", prefs.message.c_str());
    return std::move(prefs.store);
}

#ifdef TATAMI_HAVE_WINDOW
// Play in a window: the save given, sound mixed on SDL's audio device, the system browser, the drawn
// advertising stand-in. `parts`: the save (in memory when the game plays unsaved) and what its open
// had to say, which the game shows from the start on. `refused`: the save is another copy's (or a
// newer version's): the window shows only that, for a few seconds, and the game does not start.
int play_window(const Options& o, const fs::path& data, const Settings& settings, PlayParts parts,
                bool refused) {
    std::string error;
    std::unique_ptr<Window> w = Window::open(WindowConfig{}, error);
    if (!w) {
        std::fprintf(stderr, "tatami: %s (try --headless)\n", error.c_str());
        return 1;
    }
    // The title's loading screen, as its first frame draws it, on screen at once: the scene, its
    // pictures and the sound are made ready behind it. Not for a start that shows anything else
    // first (a notice, another scene, settings of the player's own).
    if (!refused && o.scene.empty() && o.settings.empty() && parts.first == SaveNotice::None)
        show_first_frame(*w, data, parts.backends.prefs.get());
    parts.backends.audio = std::make_unique<MixerAudio>();
    parts.backends.browser = std::make_unique<SystemBrowser>();
    parts.backends.save_files = home_save_files();
    auto play = build_play_host(data, settings, std::move(parts), std::cerr);
    if (!play) return 1;
    GameHost& host = play->host();
    if (refused) {
        auto loop = WindowLoop::play(*w, host, WindowLoop::PlayOptions{.quit_after = SaveNotices::kSeconds});
        loop->run();
        return 1;
    }
    if (!host.load(o.scene.empty() ? host.first_scene() : o.scene, std::cerr)) return 1;
    WindowLoop::PlayOptions options{.first_frame = o.first_frame};
    // Closing while the disk refuses the last changes: the window says so and stays open until
    // it is closed again (room made meanwhile saves them, and says so).
    options.hold_quit = [&play] {
        if (!play->host().store().unwritten()) return false;
        play->notice(SaveNotice::Lost);
        return true;
    };
    auto loop = WindowLoop::play(*w, host, options);
    int status = loop->run();
    if (!host.store().close()) status = 1;  // the changes lost are said on stderr
    if (o.report_frames)
        std::fprintf(stderr,
                     "tatami: frames: %llu stepped, %llu idle, %llu drawn, %llu presented; renderer %s\n",
                     loop->stepped_frames(), loop->idle_frames(), w->draws(), w->presents(),
                     w->renderer_name().c_str());
    return status;
}
#endif

}  // namespace

// The locale the desktop asks for: LC_ALL, LC_MESSAGES, then LANG, as the C library reads them.
std::string system_locale() {
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* s = std::getenv(v); s && *s) return s;
    return "";
}

int run_play(const Options& o) {
    fs::path data = find_data(o);
    Settings settings;
    if (!load_settings(o, data, settings)) return 1;
    print_warnings(o, data, settings);
    std::string where;
    fs::path save = o.save.empty() ? default_save_path(&where) : o.save;
    if (!where.empty()) std::fprintf(stderr, "tatami: %s\n", where.c_str());
    SqliteStore::OpenResult opened;
    if (!save.empty()) opened = SqliteStore::open(save);
    if (!opened.message.empty()) std::fprintf(stderr, "tatami: %s\n", opened.message.c_str());
    // Exactly one copy plays a save, and a save from a newer version is left to that version.
    const bool refused =
        opened.status == SqliteStore::Status::Locked || opened.status == SqliteStore::Status::Newer;
#ifdef TATAMI_HAVE_WINDOW
    if (refused && !o.headless) {  // the player sees why in the window, which then closes
        PlayParts shown{.backends = {}, .first = opened.notice};
        shown.backends.store = std::make_unique<MemoryStore>();
        play_window(o, data, settings, std::move(shown), true);
    }
#endif
    if (refused) return 1;
    HostBackends b;
    b.store = std::move(opened.store);
    if (!b.store) {
        std::fprintf(stderr, "tatami: progress will not be saved this time\n");
        b.store = std::make_unique<MemoryStore>();
    }
    // (No save, no home folder: no settings file, never one under the current folder.)
    if (!save.empty()) b.prefs = open_settings_beside(save);
    if (o.language.empty()) player::set_system_language(player::language_from_locale(system_locale()));
    std::unique_ptr<FlushReport> report;
    if (o.report_flushes >= 0) {
        report = std::make_unique<FlushReport>(o.report_flushes);
        b.store->watch_flushes(report.get());
    }
#ifdef TATAMI_HAVE_WINDOW
    if (!o.headless)
        return play_window(o, data, settings, PlayParts{.backends = std::move(b), .first = opened.notice},
                           false);
#endif
    std::fprintf(stderr, "tatami: playing headless (no window): %d frames of 1/60 s\n", o.frames);
    b.browser = std::make_unique<SystemBrowser>();
    GameHost host(data, settings, std::move(b));
    if (!host.load(o.scene.empty() ? host.first_scene() : o.scene, std::cerr)) return 1;
    for (int i = 0; i < o.frames; ++i) host.step(1.0f / 60.0f);
    host.store().flush();
    return host.store().close() ? 0 : 1;  // changes lost are said on stderr
}

int run_replay(const Options& o) {
    if (o.files.empty()) {
        std::fprintf(stderr, "tatami: replay needs at least one script\n");
        return 2;
    }
#ifndef TATAMI_HAVE_WINDOW
    if (o.window) {
        std::fprintf(stderr, "tatami: this build has no window (drop --window to replay headless)\n");
        return 1;
    }
#endif
    fs::path data = find_data(o);
    Settings settings;
    if (!load_settings(o, data, settings)) return 1;
    print_warnings(o, data, settings);
    // --save: every script plays on that one save and the settings beside it, as play does; else
    // each on a fresh in-memory store and settings. The report is made first, so it goes last: the
    // save's writer thread reports its last commit while the save closes.
    std::unique_ptr<FlushReport> report;
    std::unique_ptr<Store> shared, shared_prefs;
    SqliteStore* save = nullptr;
    if (!o.save.empty()) {
        auto opened = SqliteStore::open(o.save);
        if (!opened.message.empty()) std::fprintf(stderr, "tatami: %s\n", opened.message.c_str());
        if (!opened.store) return 1;
        save = opened.store.get();
        shared = std::move(opened.store);
        shared_prefs = open_settings_beside(o.save);
    }
    // The save's messages in the replay's output, beside its expectations; the last changes
    // lost at the end fail the run.
    if (save) save->on_message = [](const std::string& m) { std::cout << "the save: " << m << "\n"; };
    auto closed = [&](int status) { return save && !save->close() ? 1 : status; };
    if (shared && o.report_flushes >= 0) {
        report = std::make_unique<FlushReport>(o.report_flushes);
        shared->watch_flushes(report.get());
    }
    ReplayRun run(
        o.files,
        [&] {
            HostBackends b;
            b.shared_store = shared.get();
            b.shared_prefs = shared_prefs.get();
            return std::make_unique<GameHost>(data, settings, std::move(b));
        },
        std::cout);
#ifdef TATAMI_HAVE_WINDOW
    if (o.window) {
        std::string error;
        std::unique_ptr<Window> w = Window::open(WindowConfig{.vsync = false}, error);
        if (!w) {
            std::fprintf(stderr, "tatami: %s (drop --window to replay headless)\n", error.c_str());
            return 1;
        }
        return closed(WindowLoop::replays(*w, run)->run());
    }
#endif
    while (run.step()) {
    }
    const bool lost = save && !save->close();  // said before the last line
    return run.finish() == 0 && !lost ? 0 : 1;
}

int run_lint(const Options& o) {
    fs::path data = find_data(o);
    Settings settings;
    bool ok = load_settings(o, data, settings);
    GameHost host(data, settings);
    Engine& e = host.engine();
    int errors = 0, warnings = 0, scenes = 0;
    std::error_code ec;
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(data / "scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    auto report = [&](const LoadIssue& i) {
        std::printf("%s\n", i.text().c_str());
        (i.warning ? warnings : errors)++;
    };
    for (const std::string& name : names) {
        ++scenes;
        for (auto& i : e.check_scene(name)) report(i);
    }
    // The game's own checks, on each scene loaded in turn (one that does not load is skipped).
    for (auto& i : lint_game(e, names)) report(i);
    // Every sound recipe, and every picture file: a broken one is found here, not mid-game.
    for (auto& entry : fs::directory_iterator(data / "sounds", ec)) {
        if (entry.path().extension() != ".json") continue;
        Recipe r;
        std::string error;
        if (!read_recipe(entry.path(), r, error)) {
            std::printf("%s\n", error.c_str());
            ++errors;
        }
    }
#ifdef TATAMI_HAVE_WINDOW
    for (auto& entry : fs::recursive_directory_iterator(data / "pictures", ec)) {
        if (entry.path().extension() != ".svg") continue;
        std::string error = check_svg(entry.path());
        if (!error.empty()) {
            std::printf("%s\n", error.c_str());
            ++errors;
        }
    }
#endif
    std::printf("%d scene(s): %d error(s), %d warning(s)\n", scenes, errors, warnings);
    return ok && errors == 0 ? 0 : 1;
}

int run_first_frame(const Options& o) {
#ifdef TATAMI_HAVE_WINDOW
    fs::path data = find_data(o);
    Settings settings;
    if (!load_settings(o, data, settings)) return 1;
    return run_first_frame(data, settings);
#else
    (void)o;
    std::fprintf(stderr, "tatami: this build has no window\n");
    return 1;
#endif
}

int run_shot(const Options& o) {
#ifdef TATAMI_HAVE_WINDOW
    if (o.files.size() < 2) {
        std::fprintf(stderr, "tatami: shot needs a scene and a file\n");
        return 2;
    }
    fs::path data = find_data(o);
    Settings settings;
    if (!load_settings(o, data, settings)) return 1;
    print_warnings(o, data, settings);
    std::string scene = o.files[0], setup;
    std::error_code ec;
    if (!fs::exists(data / "scenes" / (scene + ".json"), ec)) {
        // Not a scene: a view of the game scene, by its name in the atlas.
        const std::string& view = o.files[0];
        bool name_ok = !view.empty() && std::all_of(view.begin(), view.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
        if (!name_ok) {
            std::fprintf(stderr, "tatami: shot: %s is neither a scene nor a view name\n", view.c_str());
            return 2;
        }
        scene = "GameScene";
        // The view must be a cell of the atlas (an object of that name); Display ignores others.
        setup = "expect visible " + view + " true\nset MoveManager.wallNo \"" + view +
                "\"\ncall MoveManager.Display\n";
    }
    if (!o.setup.empty()) {
        std::ifstream in(o.setup);
        if (!in) {
            std::fprintf(stderr, "tatami: shot: cannot read %s\n", o.setup.c_str());
            return 1;
        }
        setup.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        setup += "\n";
    }
    std::string error;
    std::unique_ptr<Window> w = Window::open(WindowConfig{.offscreen = true}, error);
    if (!w) {
        std::fprintf(stderr, "tatami: %s\n", error.c_str());
        return 1;
    }
    GameHost host(data, settings);  // an in-memory store and the recording backends
    SaveNotices notices(host.engine());
    if (o.show_notice > 0 && o.show_notice < kSaveNotices)
        notices.show(static_cast<SaveNotice>(o.show_notice));
    if (!host.load(scene, std::cerr)) return 1;
    return WindowLoop::shot(*w, host, setup, o.files[1])->run();
#else
    (void)o;
    std::fprintf(stderr, "tatami: this build has no window\n");
    return 1;
#endif
}

}  // namespace tatami
