#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tatami {

class SaveFilePort;

struct Options {
    std::string command;
    std::vector<std::string> files;
    std::filesystem::path data, save, settings;
    bool headless = false;
    bool window = false;  // replay: play the scripts in a window (their screenshot lines work)
    std::string
        language;  // --lang en|ja: the language while the player has chosen none (default: the locale)
    bool verbose = false;  // print the data's warnings (as lint does) before starting
    bool yes = false;      // import: replace a saved game without asking
    int frames = 600;      // headless play: how many frames
    bool first_frame =
        false;            // hidden --first-frame: quit once the first frame is on screen (start-up timing)
    int show_notice = 0;  // hidden shot --show-notice N: the save's notice N over the frame (SaveNotice)
    // Hidden shot --setup FILE: a replay script's lines run after the scene's first frame (and the
    // view's own setup), before the frame that is shot: the browser tests' pictures of a played
    // state (items in the bar, the title after its opening).
    std::filesystem::path setup;
    int report_flushes = -1;  // hidden --report-flushes FD: one line per end-of-frame flush (crash harness)
    // Hidden, for the idle and frame benchmarks (bench/): start in this scene instead of the first;
    // print the loop's frame counts and the renderer on exit.
    std::string scene;
    bool report_frames = false;
};

std::string default_save_display();
// The data folder: --data, else the source tree's, else the installed one.
std::filesystem::path find_data(const Options& o);

int run_play(const Options& o);
int run_replay(const Options& o);
int run_lint(const Options& o);
int run_shot(const Options& o);
int run_first_frame(const Options& o);  // the title's first frame as pixels, data/first_frame
int run_crash_play(const Options& o);
int run_access_walk(const Options& o);  // the game through the accessible list (app/access_walk.cpp)  //
                                        // hidden: the crash harness's child (app/crash_play.cpp)
int run_export(const Options& o);       // the save to a file (app/save_file_commands.cpp)
int run_import(const Options& o);       // a file to the save, asking before it replaces a game
// The settings' save files on the desktop: ~/tatami-save.txt.
std::unique_ptr<SaveFilePort> home_save_files();

}  // namespace tatami
