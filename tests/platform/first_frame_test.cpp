// The title's first frame kept as pixels: the files in data/first_frame are what the play window's
// first frame draws now, in every language; a damaged file, or one drawn from other pictures than
// the data holds, is refused with its reason; and it is shown only on an output of its own size.
#ifdef TATAMI_HAVE_WINDOW
#include "platform/sdl/first_frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "first_frame.h"
#include "platform/sdl/window.h"
#include "player/language.h"
#include "support/test_game.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;

// Checks the stored first frames in three ways: against what the window draws now, through a write
// and read of a tiny frame, and on windows of different sizes. The file tests work in a temporary
// folder holding one picture, because a frame file is tied to the pictures it was drawn from. The
// damage cases write a good file, spoil either its bytes or that picture, and expect the reader to
// refuse it with a matching reason.
std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, so a shortened string leaves no old bytes behind it. Binary mode keeps
// the pixel data from being altered as text on platforms that translate line ends.
void write_bytes(const fs::path& p, const std::string& s) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << s;
}

// Reads each language's kept file, which also checks its pictures against the data folder, then
// draws the same frame afresh and compares the two. One offscreen window at the first window size
// serves all languages.
TEST(FirstFrame, TheFilesKeptAreWhatThePlayWindowFirstDrawsInEveryLanguage) {
    const fs::path data = test::game_data();
    std::vector<std::string> errors;
    const Settings settings = Settings::load(data / "settings.json", {}, errors);
    ASSERT_TRUE(errors.empty());
    std::string error;
    auto w = Window::open(WindowConfig{.offscreen = true, .offscreen_at_size = true}, error);
    ASSERT_TRUE(w) << error;
    for (int lang = 0; lang < player::kLanguages; ++lang) {
        const fs::path file = first_frame_file(data, player::kLanguageCode[lang]);
        SCOPED_TRACE(file.string() + " (run `tatami first-frame` and commit what it writes)");
        FirstFrame kept, drawn;
        std::string why;
        ASSERT_TRUE(read_first_frame(file, data, kept, why)) << why;
        ASSERT_TRUE(draw_first_frame(*w, data, settings, lang, drawn, error)) << error;
        // The sizes must agree before the pixels are compared, because the loop below uses one
        // index for both frames.
        ASSERT_EQ(kept.w, drawn.w);
        ASSERT_EQ(kept.h, drawn.h);
        std::size_t differ = 0;
        // Counts the differing pixels so that a changed picture gives one failure with a number,
        // not one for every pixel.
        for (std::size_t i = 0; i < kept.argb.size(); ++i) differ += kept.argb[i] != drawn.argb[i];
        EXPECT_EQ(differ, 0u) << "pixels differ from the window's first frame";
        EXPECT_EQ(kept.pictures, drawn.pictures);
        // The loading screen and its words in this language.
        EXPECT_EQ(
            drawn.pictures,
            (std::vector<std::string>{
                "art/title/loading", std::string("text/") + player::kLanguageCode[lang] + "/title/loading"}));
    }
}

// A data folder for one test, removed again when it goes out of scope. The process id in its name
// keeps test processes running side by side apart, and the constructor first clears whatever an
// earlier run left under the same name.
struct Folder {
    fs::path dir = fs::path(testing::TempDir()) / ("first_frame." + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures" / "art");
        write_bytes(dir / "pictures" / "art" / "a.svg",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='3' height='2'/>");
    }
    ~Folder() { fs::remove_all(dir); }
};

// Six pixels chosen for the run-based format: three equal ones, then three that each differ from
// the one before. The last pixel is thus a run of its own, which the damage cases rely on, and one
// pixel has an alpha below 255 to show that alpha is kept.
FirstFrame small_frame() {
    FirstFrame f;
    f.w = 3, f.h = 2;
    f.argb = {0xff112233, 0xff112233, 0xff112233, 0xffabcdef, 0x80ffffff, 0xff112233};
    f.pictures = {"art/a"};
    return f;
}

TEST(FirstFrame, ReadsBackWhatWasWritten) {
    Folder d;
    // Folder does not create first_frame, so the write must make the missing directory itself.
    const fs::path file = d.dir / "first_frame" / "en.frame";
    std::string why;
    ASSERT_TRUE(write_first_frame(file, d.dir, small_frame(), why)) << why;
    FirstFrame back;
    ASSERT_TRUE(read_first_frame(file, d.dir, back, why)) << why;
    EXPECT_EQ(back.w, 3);
    EXPECT_EQ(back.h, 2);
    EXPECT_EQ(back.argb, small_frame().argb);
    EXPECT_EQ(back.pictures, small_frame().pictures);
}

TEST(FirstFrame, ADamagedFileOrOneDrawnFromOtherPicturesIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        // Receives the file's bytes to edit in place and the data folder, so a case can damage
        // either the frame or the picture it depends on.
        std::function<void(std::string& file, const fs::path& data)> spoil;
        const char* reason;
    };
    // The text must be present: if find() fails, replace() throws for a position past the end, so
    // a change to the header's wording cannot leave a case quietly undamaged.
    auto replace = [](std::string& s, const std::string& from, const std::string& to) {
        s.replace(s.find(from), from.size(), to);
    };
    const Case cases[] = {
        {"another kind of file", [&](std::string& s, auto&) { replace(s, "tatami-first-frame 1", "P6"); },
         "not a first frame"},
        {"no size", [&](std::string& s, auto&) { replace(s, "size 3 2", "size 0 2"); }, "a bad size line"},
        {"a size past any screen", [&](std::string& s, auto&) { replace(s, "size 3 2", "size 5000 2"); },
         "a bad size line"},
        {"a bad picture line", [&](std::string& s, auto&) { replace(s, "picture ", "picture x"); },
         "a bad line"},
        {"cut in its lines", [](std::string& s, auto&) { s.resize(s.find("pixels")); }, "no pixels line"},
        {"a run too few", [](std::string& s, auto&) { s.resize(s.size() - 6); }, "do not fill the size"},
        {"a run too many", [](std::string& s, auto&) { s += s.substr(s.size() - 6); },
         "do not fill the size"},
        {"cut in a run", [](std::string& s, auto&) { s.resize(s.size() - 2); }, "in the middle of one"},
        {"an empty run", [](std::string& s, auto&) { s[s.size() - 6] = 0, s[s.size() - 5] = 0; },
         "do not fill the size"},
        {"its picture changed since",
         [](std::string&, const fs::path& data) {
             // Keeps the name and changes only the height from 2 to 3, so the refusal has to come
             // from the picture's content.
             write_bytes(data / "pictures" / "art" / "a.svg",
                         "<svg xmlns='http://www.w3.org/2000/svg' width='3' height='3'/>");
         },
         "drawn from another art/a"},
        {"its picture gone",
         [](std::string&, const fs::path& data) { fs::remove(data / "pictures" / "art" / "a.svg"); },
         "its picture art/a is not in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, since two of the cases change or delete the picture itself.
        Folder d;
        const fs::path file = d.dir / "en.frame";
        std::string why;
        ASSERT_TRUE(write_first_frame(file, d.dir, small_frame(), why)) << why;
        std::string bytes = bytes_of(file);
        c.spoil(bytes, d.dir);
        write_bytes(file, bytes);
        FirstFrame f;
        EXPECT_FALSE(read_first_frame(file, d.dir, f, why));
        // The reason must begin its message with the file's path, so that a reader of the error
        // knows which language's file is meant.
        EXPECT_NE(why.find(file.string() + ": "), std::string::npos) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    FirstFrame f;
    std::string why;
    EXPECT_FALSE(
        read_first_frame(fs::path(testing::TempDir()) / "no.frame", fs::path(testing::TempDir()), f, why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
}

// Tries a frame on windows of matching and different size. A refused frame must not be presented
// at all, so the count of presents stays at 0 and the caller can still draw normally.
TEST(FirstFrame, IsShownOnlyOnAnOutputOfItsOwnSize) {
    FirstFrame at_first_size;
    at_first_size.w = 450, at_first_size.h = 800;
    at_first_size.argb.assign(450 * 800, 0xff232848);
    FirstFrame other = small_frame();
    struct Case {
        const char* what;
        WindowConfig config;
        // A reference, so the frames must outlive the table; both are declared before it.
        const FirstFrame& frame;
        bool shown;
    };
    const Case cases[] = {
        {"the window's first size", {.offscreen = true, .offscreen_at_size = true}, at_first_size, true},
        {"another frame's size", {.offscreen = true, .offscreen_at_size = true}, other, false},
        {"a window at the canvas's size", {.offscreen = true}, at_first_size, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto w = Window::open(c.config, error);
        ASSERT_TRUE(w) << error;
        EXPECT_EQ(w->present_first_frame(c.frame), c.shown);
        EXPECT_EQ(w->presents(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        FirstFrame back;
        ASSERT_TRUE(w->read_frame(back, error)) << error;
        EXPECT_EQ(back.argb, c.frame.argb);  // pixel for pixel
    }
}

}  // namespace
}  // namespace tatami
#endif
