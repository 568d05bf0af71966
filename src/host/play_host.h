#pragma once
// A game played by a person: the one builder of the host that the desktop and the browser share.
// It builds the GameHost on the platform's backends, opens the sound with the game's clips, puts
// the loading sign (host/loading_sign.h) and the save's notices on the engine (before the first
// scene, so their pictures are checked with it) and wires the store's messages to the notices, so
// every platform shows the same sign and notices:
//
//     PlayParts parts;                      // the platform's store, sound, browser
//     parts.first = opened.notice;          // what opening the save had to say
//     auto play = build_play_host(data, settings, std::move(parts), std::cerr);
//     if (!play || !play->host().load(play->host().first_scene(), std::cerr)) return 1;
//
// A platform part that has something to tell the player later (the page, a backend) hands it to
// notice() and message(); pause() and resume() go with the game going out of sight and back.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "host/game_host.h"
#include "host/loading_sign.h"
#include "host/save_notices.h"

namespace tatami {

// What a platform brings to a played game.
struct PlayParts {
    // The store, prefs, sound and browser; the advertising is the drawn stand-in unless `ads` or
    // `local_ads` says otherwise.
    HostBackends backends;
    SaveNotice first = SaveNotice::None;  // what opening the save had to say: shown from the start
};

class PlayHost {
  public:
    PlayHost(std::filesystem::path data, Settings settings, PlayParts parts);
    ~PlayHost();
    PlayHost(const PlayHost&) = delete;
    PlayHost& operator=(const PlayHost&) = delete;

    GameHost& host() { return host_; }
    SaveNotices& notices() { return notices_; }
    const LoadingSign& loading_sign() const { return loading_; }
    // From the platform after each frame: a picture that frame wanted has not arrived yet (the
    // browser draws them a few frames later), so the loading sign stays where it is needed.
    void pictures_waiting(bool w) { loading_.set_waiting(w); }

    // From a platform part, on the game thread: a notice over the view (it replaces the one on
    // screen), and a message for the terminal ("tatami: MESSAGE" on stderr).
    void notice(SaveNotice n) { notices_.show(n); }
    void message(const std::string& m);

    // The game goes out of sight (a hidden page, a closing window): what changed is handed to the
    // save and the sound holds; resume() lets it go on. Each is a no-op the second time.
    void pause();
    void resume();
    bool paused() const { return paused_; }

  private:
    GameHost host_;
    LoadingSign loading_;  // over the title's fade wall while the game loads
    SaveNotices notices_;
    bool paused_ = false;
};

// Builds a played game; nullptr, with the reasons written to `out` ("tatami: ..." lines), when
// its sound cannot start (a bad recipe).
std::unique_ptr<PlayHost> build_play_host(std::filesystem::path data, Settings settings, PlayParts parts,
                                          std::ostream& out);

}  // namespace tatami
