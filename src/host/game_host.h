#pragma once
// The game host: the one place where a game is put together. It owns the engine, the store and
// the backends it is given (recording stand-ins for those it is not), registers the game's types,
// holds the settings and loads the first scene; a caller then steps it one frame at a time:
//
//     GameHost host(data, settings);             // headless: in-memory store, recording backends
//     if (!host.load(host.first_scene(), std::cerr)) return 1;
//     for (;;) host.step(1.0f / 60.0f);
//
// A platform brings its own backends (the desktop: a SQLite save, sound mixed on SDL's audio device, the
// system browser and the drawn advertising stand-in; the browser build its own) through HostBackends. The
// host itself uses none of them directly, so it builds wherever the engine builds.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_client.h"
#include "platform/audio/audio.h"
#include "platform/browser/browser.h"
#include "platform/replay/replay.h"
#include "platform/scene/engine.h"
#include "platform/scene/key_controls.h"
#include "platform/settings.h"
#include "platform/store/store.h"

namespace tatami {

class LocalAdClient;

// What a platform gives the host. Anything left empty is a stand-in of the host's own: an
// in-memory store, the recording sound sink, browser and advertising client (which a replay reads).
struct HostBackends {
    std::unique_ptr<Store> store;
    Store* shared_store = nullptr;  // instead of `store`: one the caller keeps (replays sharing a save)
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<AdClient> ads;
    bool local_ads = false;  // instead of `ads`: the drawn stand-in, built on the engine (docs/ads.md)
    // The player's settings, apart from the progress record (a new game empties `store` only);
    // empty: kept in memory by the host.
    std::unique_ptr<Store> prefs;
    Store* shared_prefs = nullptr;  // instead of `prefs`: ones the caller keeps (replays on one save)
    // Where the settings' "Save to a file" and "Load from a file" go; empty: kept in memory.
    std::unique_ptr<SaveFilePort> save_files;
};

class GameHost {
  public:
    GameHost(std::filesystem::path data, Settings settings, HostBackends backends = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Engine& engine() { return *engine_; }
    // What the game is given, once, as the engine is built: the members below, the player's sound
    // settings over the output, and the stand-ins for what the platform left out.
    const Services& services() const { return services_; }
    Store& store() { return *store_; }
    Store& prefs() { return services_.prefs; }
    // The sound output given (or the recording stand-in), before the player's settings.
    Audio& audio() { return *audio_; }
    const Settings& settings() const { return settings_; }

    // The scene the game opens with: the title, or the game scene where there is no title.
    std::string first_scene() const;
    // Loads a scene now. false with every problem in `issues` (or written to `out`, one
    // "tatami: FILE: PATH: MESSAGE" line each) when it does not load.
    bool load(std::string_view scene, std::vector<LoadIssue>& issues);
    bool load(std::string_view scene, std::ostream& out);

    // One frame of `dt` seconds: the engine's frame (taps, timed calls, updates, music), then the
    // store's and the settings' flush. Drawing is the window's, after the step.
    void step(float dt);

    // What the player did, from a window: a press at a canvas point (centre origin, y up), taken
    // by the next step; a key, which taps the control the game's key table gives it (false when
    // no control takes it now).
    void tap(float x, float y) { engine_->tap(x, y); }
    bool press(KeyAction a);

    // Whether the host records sound, links and advertising (no real backend was given for them):
    // only then can a replay run on it.
    bool records() const { return rec_audio_ && rec_browser_ && rec_ads_; }
    // A replay on this host (records() must hold); its frames are this host's steps.
    Replay replay(std::ostream& out);

    // The recording backends, or nullptr where a real one was given.
    RecordingAudio* recorded_audio() { return rec_audio_; }
    RecordingBrowser* recorded_browser() { return rec_browser_; }
    RecordingAdClient* recorded_ads() { return rec_ads_; }
    // The drawn stand-in, when HostBackends::local_ads asked for it.
    LocalAdClient* local_ads() { return local_ads_.get(); }

  private:
    AdClient& recording_ads(std::unique_ptr<AdClient> given);

    // Members in the order they must be built; they end in reverse (the engine before the
    // backends and the advertising client it calls; the stand-in leaves its overlay first).
    RecordingAudio* rec_audio_ = nullptr;  // set as the backends below are built
    RecordingBrowser* rec_browser_ = nullptr;
    RecordingAdClient* rec_ads_ = nullptr;
    Settings settings_;
    std::unique_ptr<Store> own_store_;
    Store* store_ = nullptr;
    std::unique_ptr<Store> prefs_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<AdClient> ads_;
    std::unique_ptr<SaveFilePort> save_files_;
    std::unique_ptr<LocalAdClient> local_ads_;  // instead of ads_; ends after the engine it draws on
    AudioGate gate_{nullptr};
    TapLook tap_look_;
    Services services_;
    std::unique_ptr<Engine> engine_;
    KeyControls keys_;
};

// Fixed settings for headless runs that read no settings file (tests, fuzzing, benchmarks).
Settings fixed_settings();

// Runs replay scripts one after another, each on a fresh host, one frame per step(), and keeps the
// totals; the same loop serves the headless run (`while (r.step()) {}`) and the window, which
// draws the current host after each step.
class ReplayRun {
  public:
    // `make_host` builds the host for each script (the same data, settings and store policy).
    ReplayRun(std::vector<std::string> files, std::function<std::unique_ptr<GameHost>()> make_host,
              std::ostream& out);
    ~ReplayRun();
    // Set before the first step: called for each script's `screenshot` lines (none: skipped).
    std::function<bool(GameHost& host, const std::string& file)> screenshot;

    // Runs the current script up to and through its next frame, moving on to the next script when
    // one ends. false once every script has ended; finish() then prints the last line.
    bool step();
    // Prints "N passed, M failed" and returns the exit status: 0 when all passed and parsed.
    int finish();
    // The host of the script now running (nullptr between scripts and at the end).
    GameHost* host() { return host_.get(); }
    // How many scripts have started so far: it moves when host() is a new host.
    std::size_t started() const { return next_; }
    const ReplayResult& totals() const { return totals_; }

  private:
    bool begin_next();
    void end_current();

    std::vector<std::string> files_;
    std::function<std::unique_ptr<GameHost>()> make_host_;
    std::ostream& out_;
    std::size_t next_ = 0;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<Replay> replay_;
    ReplayResult totals_;
};

}  // namespace tatami
