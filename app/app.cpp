#include "app.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>

#include "flush_report.h"
#include "game.h"
#include "lint/game_lint.h"
#include "platform/audio/synth.h"
#include "platform/replay/replay.h"
#include "platform/scene/engine.h"
#include "platform/store/sqlite/sqlite_store.h"
#ifdef TATAMI_HAVE_WINDOW
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/window.h"
#endif

namespace fs = std::filesystem;

namespace tatami {

std::string default_save_display() {
    return default_save_path().string();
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

std::string first_scene(const fs::path& data) {
    std::error_code ec;
    return fs::exists(data / "scenes" / "TitleScene.json", ec) ? "TitleScene" : "GameScene";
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
    MemoryStore store;
    RecordingAudio audio;
    RecordingBrowser browser;
    RecordingAdClient ads;
    Engine e(data, Services{&store, &audio, &browser, &ads, &settings});
    register_game(e.registry());
    for (const std::string& name : scene_names(data))
        for (auto& i : e.check_scene(name))
            if (i.warning) std::fprintf(stderr, "tatami: %s\n", i.text().c_str());
}

bool report_load(Engine& e, const std::string& scene) {
    std::vector<LoadIssue> issues;
    bool ok = e.load_scene(scene, issues);
    for (auto& i : issues) std::fprintf(stderr, "tatami: %s\n", i.text().c_str());
    return ok;
}

}  // namespace

int run_play(const Options& o) {
    fs::path data = find_data(o);
    Settings settings;
    if (!load_settings(o, data, settings)) return 1;
    print_warnings(o, data, settings);
    fs::path save = o.save.empty() ? default_save_path() : o.save;
    auto opened = SqliteStore::open(save);
    if (!opened.message.empty()) std::fprintf(stderr, "tatami: %s\n", opened.message.c_str());
    if (opened.status == SqliteStore::Status::Locked) return 1;
    std::unique_ptr<Store> store = std::move(opened.store);
    if (!store) {
        std::fprintf(stderr, "tatami: progress will not be saved this time\n");
        store = std::make_unique<MemoryStore>();
    }
    std::unique_ptr<FlushReport> report;
    if (o.report_flushes >= 0) {
        report = std::make_unique<FlushReport>(o.report_flushes);
        store->watch_flushes(report.get());
    }
#ifdef TATAMI_HAVE_WINDOW
    if (!o.headless) {
        WindowOptions w;
        w.data = data;
        w.first_scene = first_scene(data);
        w.register_types = register_game;
        w.quit_after_first_frame = o.first_frame;
        return run_window(*store, settings, w);
    }
#endif
    std::fprintf(stderr, "tatami: playing headless (no window): %d frames of 1/60 s\n", o.frames);
    RecordingAudio audio;
    SystemBrowser browser;
    RecordingAdClient ads;
    Engine e(data, Services{store.get(), &audio, &browser, &ads, &settings});
    register_game(e.registry());
    if (!report_load(e, first_scene(data))) return 1;
    for (int i = 0; i < o.frames; ++i) e.frame(1.0f / 60.0f);
    store->flush();
    return 0;
}

int run_replay(const Options& o) {
    if (o.files.empty()) {
        std::fprintf(stderr, "tatami: replay needs at least one script\n");
        return 2;
    }
    fs::path data = find_data(o);
    Settings settings;
    if (!load_settings(o, data, settings)) return 1;
    print_warnings(o, data, settings);
    int passed = 0, failed = 0;
    bool parse_error = false;
    std::unique_ptr<Store> shared;
    if (!o.save.empty()) {
        auto opened = SqliteStore::open(o.save);
        if (!opened.message.empty()) std::fprintf(stderr, "tatami: %s\n", opened.message.c_str());
        if (!opened.store) return 1;
        shared = std::move(opened.store);
    }
    std::unique_ptr<FlushReport> report;
    if (shared && o.report_flushes >= 0) {
        report = std::make_unique<FlushReport>(o.report_flushes);
        shared->watch_flushes(report.get());
    }
    if (o.window) {
#ifdef TATAMI_HAVE_WINDOW
        MemoryStore unused;
        WindowOptions w;
        w.data = data;
        w.replays = o.files;
        w.replay_store_shared = shared != nullptr;
        w.register_types = register_game;
        return run_window(shared ? *shared : unused, settings, w);
#else
        std::fprintf(stderr, "tatami: this build has no window\n");
        return 1;
#endif
    }
    for (const std::string& file : o.files) {
        MemoryStore memory;
        Store* store = shared ? shared.get() : &memory;
        RecordingAudio audio;
        RecordingBrowser browser;
        RecordingAdClient ads;
        Engine e(data, Services{store, &audio, &browser, &ads, &settings});
        register_game(e.registry());
        Replay r(e, audio, browser, ads, std::cout);
        ReplayResult res = r.run_file(file);
        passed += res.passed;
        failed += res.failed;
        parse_error |= res.parse_error;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 && !parse_error ? 0 : 1;
}

int run_lint(const Options& o) {
    fs::path data = find_data(o);
    Settings settings;
    bool ok = load_settings(o, data, settings);
    MemoryStore store;
    RecordingAudio audio;
    RecordingBrowser browser;
    RecordingAdClient ads;
    Engine e(data, Services{&store, &audio, &browser, &ads, &settings});
    register_game(e.registry());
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
    MemoryStore store;
    WindowOptions w;
    w.data = data;
    w.first_scene = o.files[0];
    w.screenshot = o.files[1];
    std::error_code ec;
    if (!fs::exists(data / "scenes" / (o.files[0] + ".json"), ec)) {
        // Not a scene: a view of the game scene, by its name in the atlas.
        const std::string& view = o.files[0];
        bool name_ok = !view.empty() && std::all_of(view.begin(), view.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
        if (!name_ok) {
            std::fprintf(stderr, "tatami: shot: %s is neither a scene nor a view name\n", view.c_str());
            return 2;
        }
        w.first_scene = "GameScene";
        // The view must be a cell of the atlas (an object of that name); Display ignores others.
        w.setup = "expect visible " + view + " true\nset MoveManager.wallNo \"" + view +
                  "\"\ncall MoveManager.Display\n";
    }
    w.register_types = register_game;
    return run_window(store, settings, w);
#else
    (void)o;
    std::fprintf(stderr, "tatami: this build has no window\n");
    return 1;
#endif
}

}  // namespace tatami
