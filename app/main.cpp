// tatami: the command line.
//   tatami [play] [--data DIR] [--save PATH] [--settings FILE]   play (a window; headless without one)
//   tatami replay [--window] FILE...                               scripted play (headless by default)
//   tatami shot SCENE|VIEW FILE.png                                a screenshot drawn off screen
//   tatami lint                                                    check every scene, sound and picture
//   tatami first-frame [--data DIR]                                the title's first frame as pixels
//   tatami access-walk [HINTS] [--lang en|ja]                      the game through the accessible list
//   tatami export FILE / import FILE [--yes]                       the save to a file and back
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app.h"
#include "player/language.h"

namespace fs = std::filesystem;
using namespace tatami;

namespace {

void usage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: tatami [COMMAND] [OPTIONS]\n"
        "\n"
        "A room-escape game: tap around a Japanese-style room, collect items, open seventeen locks\n"
        "and escape.\n"
        "\n"
        "commands:\n"
        "  play              play in a window (the default)\n"
        "  replay FILE...    run replay scripts headless; prints 'N passed, M failed'\n"
        "                    (--window: play them in a window, where 'screenshot' works)\n"
        "  lint              check every scene file and report every problem at once\n"
        "  shot SCENE FILE   load SCENE, run one frame and save the canvas as a PNG (drawn off\n"
        "                    screen); a view name instead of SCENE shoots that view of GameScene\n"
        "  first-frame       draw the title's first frame as the window first shows it, for every\n"
        "                    language, into the data folder's first_frame/ (shown at the start)\n"
        "  access-walk [N]   play the game through the accessible list alone (the first N hints)\n"
        "                    and print what it pressed by name, as JSON\n"
        "  export FILE       save the game to a small text file (the browser's game loads it too)\n"
        "  import FILE       load the game from such a file into the save; asks first when the\n"
        "                    save holds a game (--yes: without asking)\n"
        "\n"
        "options:\n"
        "  --data DIR        the game's data folder (default: the source tree's or the installed one)\n"
        "  --save PATH       the save file (default: %s)\n"
        "  --settings FILE   a settings file whose keys override data/settings.json\n"
        "  --lang en|ja      the language while the player has chosen none in the settings\n"
        "                    (default: the locale, LC_ALL / LC_MESSAGES / LANG)\n"
        "  --headless        play without a window (a fixed number of frames, for smoke tests)\n"
        "  --window          replay in a window\n"
        "  --verbose         print the scene data's warnings (as lint does) before starting\n"
        "  --help            show this help\n"
        "  --version         show the version\n",
        default_save_display().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "tatami: %s needs a value\n", name);
                std::exit(2);
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("tatami %s\n", TATAMI_VERSION);
            return 0;
        } else if (a == "--data") {
            o.data = value("--data");
        } else if (a == "--save") {
            o.save = value("--save");
        } else if (a == "--settings") {
            o.settings = value("--settings");
        } else if (a == "--lang") {
            o.language = value("--lang");
            if (o.language != "en" && o.language != "ja") {
                std::fprintf(stderr, "tatami: --lang is en or ja, not \"%s\"\n", o.language.c_str());
                return 2;
            }
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--yes") {
            o.yes = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--first-frame") {  // hidden: the start-up benchmark times the first frame
            o.first_frame = true;
        } else if (a == "--frames") {
            o.frames = std::atoi(value("--frames").c_str());
        } else if (a == "--scene") {  // hidden: the idle benchmark starts in the game scene
            o.scene = value("--scene");
        } else if (a == "--report-frames") {  // hidden: the idle benchmark counts the frames
            o.report_frames = true;
        } else if (a == "--setup") {  // hidden: shot plays these replay lines first
            o.setup = value("--setup");
        } else if (a == "--show-notice") {  // hidden: a screenshot of the save's notice N
            o.show_notice = std::atoi(value("--show-notice").c_str());
        } else if (a == "--report-flushes") {  // hidden: the crash harness reads the flushes
            o.report_flushes = std::atoi(value("--report-flushes").c_str());
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "tatami: unknown option %s (try --help)\n", a.c_str());
            return 2;
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            o.files.push_back(a);
        }
    }
    if (o.command.empty()) o.command = "play";
    if (!o.language.empty()) player::set_system_language(player::language_from_locale(o.language));
    if (o.command == "play") return run_play(o);
    if (o.command == "replay") return run_replay(o);
    if (o.command == "lint") return run_lint(o);
    if (o.command == "shot") return run_shot(o);
    if (o.command == "first-frame") return run_first_frame(o);
    if (o.command == "export") return run_export(o);
    if (o.command == "import") return run_import(o);
    if (o.command == "crash-play") return run_crash_play(o);
    if (o.command == "access-walk") return run_access_walk(o);
    std::fprintf(stderr, "tatami: unknown command %s (try --help)\n", o.command.c_str());
    return 2;
}
