// The title's first frame kept as pixels (src/platform/sdl/first_frame.h): `tatami first-frame`
// draws it the way the play window's first frame does, in the window's first size, once per
// language, and play puts it on screen as soon as its window is open.
#ifdef TATAMI_HAVE_WINDOW
#include "first_frame.h"

#include <cstdio>
#include <sstream>

#include "host/play_host.h"
#include "platform/sdl/window.h"
#include "platform/settings.h"
#include "player/language.h"

namespace fs = std::filesystem;

namespace tatami {
namespace {

// The pictures the frame shows: those of the images from the front-most one that covers the
// whole canvas at full alpha (what lies beneath it is not drawn) to the top.
std::vector<std::string> shown_pictures(Engine& e) {
    const std::vector<DrawItem>& list = e.draw_list();
    std::size_t first = 0;
    for (std::size_t i = list.size(); i-- > 0;) {
        const Image& im = list[i].obj->image;
        if (im.picture && !list[i].clipped && im.color.a >= 1.0f && im.w >= kCanvasW && im.h >= kCanvasH &&
            list[i].x == 0 && list[i].y == 0) {
            first = i;
            break;
        }
    }
    std::vector<std::string> names;
    for (std::size_t i = first; i < list.size(); ++i) {
        const Image& im = list[i].obj->image;
        if (im.picture && im.color.a > 0 && im.w > 0 && im.h > 0) names.push_back(im.picture->name);
    }
    return names;
}

}  // namespace

bool show_first_frame(Window& w, const fs::path& data, Store* prefs) {
    player::Language lang =
        prefs ? player::language(*prefs, prefs->key(player::kLanguageKey)) : player::system_language();
    FirstFrame frame;
    std::string why;
    if (!read_first_frame(first_frame_file(data, player::kLanguageCode[lang]), data, frame, why))
        return false;
    return w.present_first_frame(frame);
}

bool draw_first_frame(Window& w, const fs::path& data, const Settings& settings, int language,
                      FirstFrame& frame, std::string& error) {
    // As play builds it, for a player who chose this language, on a save that had nothing to say.
    PlayParts parts;
    parts.backends.store = std::make_unique<MemoryStore>();
    parts.backends.prefs = std::make_unique<MemoryStore>();
    parts.backends.prefs->set(parts.backends.prefs->key(player::kLanguageKey), language);
    std::ostringstream out;
    auto play = build_play_host(data, settings, std::move(parts), out);
    GameHost* host = play ? &play->host() : nullptr;
    if (!host || !host->load(host->first_scene(), out) || !w.attach(host->engine())) {
        error = "the title does not start: " + out.str();
        return false;
    }
    // The play loop's first frame.
    host->step(1.0f / 60.0f);
    if (!w.sync()) {
        error = "a picture of the title is broken";
        return false;
    }
    w.draw();
    if (!w.read_frame(frame, error)) return false;
    frame.pictures = shown_pictures(host->engine());
    return true;
}

int run_first_frame(const fs::path& data, const Settings& settings) {
    std::string error;
    // Off screen, in the play window's first size: the pixels its first frame has there.
    std::unique_ptr<Window> w =
        Window::open(WindowConfig{.offscreen = true, .offscreen_at_size = true}, error);
    if (!w) {
        std::fprintf(stderr, "tatami: %s\n", error.c_str());
        return 1;
    }
    for (int lang = 0; lang < player::kLanguages; ++lang) {
        FirstFrame frame;
        const fs::path file = first_frame_file(data, player::kLanguageCode[lang]);
        if (!draw_first_frame(*w, data, settings, lang, frame, error) ||
            !write_first_frame(file, data, frame, error)) {
            std::fprintf(stderr, "tatami: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %d x %d\n", file.c_str(), frame.w, frame.h);
    }
    return 0;
}

}  // namespace tatami
#endif
