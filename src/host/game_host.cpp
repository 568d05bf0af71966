/*
 * Assembles a playable game from whatever backends the caller supplies, steps it, and runs replay
 * scripts over a series of such games. The GameHost constructor settles every backend first,
 * gathers them into services_, and builds the engine on that; afterwards step runs a frame and
 * flushes both stores. ReplayRun makes a new host and Replay for each script, drives them through
 * Replay::step, and adds the results to its totals before dropping both.
 */
#include "host/game_host.h"

#include <ostream>

#include "game.h"
#include "platform/ads/local_ad_client.h"

namespace fs = std::filesystem;

namespace tatami {

namespace {

// The backend given, else a recording stand-in, whose address goes to `rec`.
template <class Base, class Recording>
std::unique_ptr<Base> or_recording(std::unique_ptr<Base> given, Recording*& rec) {
    if (given) return given;
    auto own = std::make_unique<Recording>();
    // Taken while the concrete type is still known. It owns nothing, and stays null when a real
    // backend was given.
    rec = own.get();
    return own;
}

// The store given, the one shared, or `own` made here.
template <class T, class Own>
T& given_or_own(std::unique_ptr<T>& given, T* shared, std::unique_ptr<T>& keep) {
    // A shared store wins over a given one and leaves `keep` empty: the caller owns it and must
    // keep it alive as long as the host.
    if (shared) return *shared;
    if (!given) given = std::make_unique<Own>();
    keep = std::move(given);
    return *keep;
}

}  // namespace

// Members are built in the order the header declares them, whatever the order here. prefs_ and
// ads_ are assigned while services_ is being built, so both must stay declared before it.
GameHost::GameHost(fs::path data, Settings settings, HostBackends b)
    : settings_(std::move(settings)),
      store_(&given_or_own<Store, MemoryStore>(b.store, b.shared_store, own_store_)),
      audio_(or_recording<Audio, RecordingAudio>(std::move(b.audio), rec_audio_)),
      browser_(or_recording<Browser, RecordingBrowser>(std::move(b.browser), rec_browser_)),
      save_files_(b.save_files ? std::move(b.save_files) : std::make_unique<RecordingSaveFiles>()),
      local_ads_(b.local_ads ? std::make_unique<LocalAdClient>() : nullptr),
      gate_(audio_.get()),
      services_{*store_,
                given_or_own<Store, MemoryStore>(b.prefs, b.shared_prefs, prefs_),
                gate_,
                *browser_,
                local_ads_ ? static_cast<AdClient&>(*local_ads_) : recording_ads(std::move(b.ads)),
                settings_,
                *save_files_,
                tap_look_} {
    engine_ = std::make_unique<Engine>(std::move(data), services_);
    register_game(engine_->registry());
    if (local_ads_) local_ads_->build(*engine_);  // its overlay: objects of the engine's own
}

AdClient& GameHost::recording_ads(std::unique_ptr<AdClient> given) {
    ads_ = or_recording<AdClient, RecordingAdClient>(std::move(given), rec_ads_);
    return *ads_;
}

GameHost::~GameHost() {
    if (local_ads_) local_ads_->leave();  // before the engine's objects end
}

std::string GameHost::first_scene() const {
    std::error_code ec;
    // The error code keeps a failing file check from throwing; it then counts as no title.
    return fs::exists(engine_->data_dir() / "scenes" / "TitleScene.json", ec) ? "TitleScene" : "GameScene";
}

bool GameHost::load(std::string_view scene, std::vector<LoadIssue>& issues) {
    return engine_->load_scene(scene, issues);
}

bool GameHost::load(std::string_view scene, std::ostream& out) {
    std::vector<LoadIssue> issues;
    bool ok = engine_->load_scene(scene, issues);
    // Issues are written whatever the result, so a load that succeeds can still report some.
    for (auto& i : issues) out << "tatami: " << i.text() << "\n";
    return ok;
}

void GameHost::step(float dt) {
    engine_->frame(dt);
    // The end of the frame: what it changed goes to the save and the player's settings, in one
    // step each (nothing on a frame that changed nothing).
    store_->flush();
    services_.prefs.flush();
}

bool GameHost::press(KeyAction a) {
    keys_.follow(*engine_);  // a scene loaded since the last key: its controls are found first
    return keys_.press(*engine_, a);
}

Replay GameHost::replay(std::ostream& out) {
    Replay r(*engine_, *rec_audio_, *rec_browser_, *rec_ads_, out);
    // The replay holds references into this host and its `this`, so it must end before the host
    // does.
    r.frame = [this](float dt) { step(dt); };
    return r;
}

Settings fixed_settings() {
    Settings s;
    s.store_page_url = "https://tatami-game.example/store";
    s.privacy_url = "https://tatami-game.example/privacy";
    s.banner_unit_id = "banner-unit";
    s.interstitial_unit_id = "interstitial-unit";
    return s;
}

ReplayRun::ReplayRun(std::vector<std::string> files, std::function<std::unique_ptr<GameHost>()> make_host,
                     std::ostream& out)
    : files_(std::move(files)), make_host_(std::move(make_host)), out_(out) {}

ReplayRun::~ReplayRun() = default;

bool ReplayRun::begin_next() {
    if (next_ == files_.size()) return false;
    host_ = make_host_();
    replay_ = std::make_unique<Replay>(host_->replay(out_));
    // host_ is read when the screenshot is taken, so the picture comes from the script then
    // running.
    if (screenshot) replay_->screenshot = [this](const std::string& f) { return screenshot(*host_, f); };
    replay_->start_file(files_[next_++]);
    return true;
}

void ReplayRun::end_current() {
    const ReplayResult& r = replay_->result();
    totals_.passed += r.passed;
    totals_.failed += r.failed;
    // One script that fails to parse marks the whole run.
    totals_.parse_error |= r.parse_error;
    // The replay goes first because it refers to the host.
    replay_.reset();
    host_.reset();
}

bool ReplayRun::step() {
    // A script that ends without another frame does not use up the call. If the first of three has
    // ended and the second ends at once, the same call runs the third's first frame.
    for (;;) {
        if (!replay_ && !begin_next()) return false;
        if (replay_->step()) return true;
        end_current();
    }
}

int ReplayRun::finish() {
    out_ << totals_.passed << " passed, " << totals_.failed << " failed\n";
    return totals_.ok() ? 0 : 1;
}

}  // namespace tatami
