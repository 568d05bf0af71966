#pragma once
// The replay language: headless scripted play with expectations. One command per line; '#' starts
// a comment (outside double quotes).
//
//   OBJECT   an object's name; MANAGER.FIELD, a field holding an object; MANAGER.FIELD[i], a list entry
//   PICTURE  a picture id; or MANAGER.FIELD[i], an entry of a picture list
//   MANAGER  the name of the object that carries the behaviour ("MoveManager", "ItemManager", ...)
//
//   load SCENE                        load a scene by name (the current one ends, survivors stay)
//   tap OBJECT                        tap the centre of OBJECT's control, then run one frame; fails
//                                     unless that control takes the tap
//   tap X Y                           tap the canvas point (X, Y), whatever takes it, then run one frame
//   call MANAGER.OPERATION            run a public operation directly (no frame runs)
//   set MANAGER.FIELD VALUE           set an integer, float, "text" or true/false field; FIELD[i]: an entry
//   set picture OBJECT PICTURE        give OBJECT's image that picture
//   set store KEY VALUE               put VALUE in the preferences store
//   dt SECONDS                        length of the frames that follow (default 1/60)
//   frames N                          run N frames (at most 36000, ten minutes at 60 a second)
//   wait SECONDS                      run frames until SECONDS of game time have passed (the same bound)
//   ad close                          the player closes the full-screen advertisement
//   expect MANAGER.FIELD VALUE        floats within 1e-4, text in double quotes, true/false
//   expect shown OBJECT true|false    the object's own shown flag
//   expect visible OBJECT true|false  drawn: the object and all its parents shown
//   expect pos OBJECT X Y Z           local position
//   expect alpha OBJECT A             alpha of the image colour as drawn, clamped (within 1e-3)
//   expect picture OBJECT PICTURE     the picture on OBJECT's image
//   expect scene SCENE                the scene now loaded
//   expect store KEY VALUE|absent     a value in the preferences store
//   expect sound CLIP                 takes the first pending play of CLIP (a clip id or MANAGER.FIELD)
//   expect nosound                    nothing played since the last sound expectation; empties the list
//   expect music CLIP|none            the music that loops now (silence: none), after the settings
//   expect url ADDRESS / nourl        the same for the addresses given to the browser
//   expect ad EVENT / noad            the same for the advertising client's events
//   screenshot FILE.png               only where a renderer is present (skipped headless)
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/ads/ad_client.h"
#include "platform/audio/audio.h"
#include "platform/browser/browser.h"
#include "platform/scene/engine.h"

namespace tatami {

struct ReplayResult {
    int passed = 0;
    int failed = 0;
    bool parse_error = false;
    bool ok() const { return failed == 0 && !parse_error; }
};

class Replay {
  public:
    Replay(Engine& e, RecordingAudio& audio, RecordingBrowser& browser, RecordingAdClient& ads,
           std::ostream& out)
        : e_(e), audio_(audio), browser_(browser), ads_(ads), out_(out) {}

    // Called for `screenshot FILE`; unset headless.
    std::function<bool(const std::string& file)> screenshot;
    // How one frame of `dt` runs (a host's step); unset: the engine's frame.
    std::function<void(float dt)> frame;

    // Runs a whole script; `name` is used in messages ("FILE:LINE: ...").
    ReplayResult run(const std::string& name, const std::string& text);
    ReplayResult run_file(const std::string& path);

    // The same one frame at a time, for a caller that owns the loop (the window): start() takes the
    // script, each step() runs its lines up to the next frame and runs that frame, and returns false
    // once the script has ended (then no frame ran). result() holds the counts so far.
    void start(const std::string& name, const std::string& text);
    bool start_file(const std::string& path);  // false (a parse error, said on `out`) if unreadable
    bool step();
    const ReplayResult& result() const { return result_; }

  private:
    struct Line;
    friend struct ReplayCommands;  // the commands and expectations, one function each (replay.cpp)
    void exec_line(const std::string& raw, int number);
    void exec(const Line& l);
    void run_frames(int n) { frames_due_ += n; }
    void sync_pending();

    Engine& e_;
    RecordingAudio& audio_;
    RecordingBrowser& browser_;
    RecordingAdClient& ads_;
    std::ostream& out_;
    float dt_ = 1.0f / 60.0f;
    std::size_t seen_sounds_ = 0, seen_urls_ = 0, seen_ads_ = 0;
    std::vector<const Clip*> pending_sounds_;
    std::vector<std::string> pending_urls_, pending_ads_;

    std::string name_;
    std::vector<std::string> lines_;  // the script, line by line
    std::size_t next_line_ = 0;
    long long frames_due_ = 0;  // frames the lines run so far asked for and that have not run yet
    ReplayResult result_;
};

}  // namespace tatami
