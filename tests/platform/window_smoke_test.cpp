// The real window under a virtual X display: it starts, plays a short replay with taps, saves a
// screenshot, and the picture has the window's size and shows the view, not an empty canvas.
// Skipped where xvfb-run is not installed.
#ifdef TATAMI_HAVE_WINDOW
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/sdl/canvas.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;

bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        fs::path p = fs::path(all.substr(start, end - start)) / program;
        if (access(p.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xffffff;
}

TEST(WindowSmoke, PlaysAReplayInARealWindowAndSavesWhatItDrew) {
    if (!on_path("xvfb-run") || !on_path("Xvfb")) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path dir = fs::temp_directory_path() / ("tatami-smoke-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path shot = dir / "wall.png", script = dir / "smoke.replay", log = dir / "out.txt";
    std::ofstream(script) << "load GameScene\n"
                             "frames 2\n"
                             "tap 0 150\n"
                             "tap 0 -400\n"
                             "set MoveManager.wallNo \"WALL_RIGHT\"\n"
                             "call MoveManager.Display\n"
                             "frames 2\n"
                             "expect pos move 0 716 0\n"
                             "screenshot " +
                                 shot.string() + "\n";
    // Leak checking stays off for the child: the X and GL libraries under it keep memory to the end.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a -s '-screen 0 720x1280x24' '" +
                      std::string(TATAMI_BINARY) + "' replay --window --data '" + TATAMI_SOURCE_DATA + "' '" +
                      script.string() + "' > '" + log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("1 passed, 0 failed"), std::string::npos) << out;

    cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << out;
    EXPECT_EQ(cairo_image_surface_get_width(png), 450);  // the default window: the whole canvas
    EXPECT_EQ(cairo_image_surface_get_height(png), 800);
    // Inside the view window the wall is drawn: many colours, none of them the empty canvas's.
    const std::uint32_t empty = (20u << 16) | (17u << 8) | 15u, black = 0;
    Letterbox b = letterbox(450, 800);
    std::set<std::uint32_t> colours;
    int blank = 0, n = 0;
    for (float cy = -250; cy <= 550; cy += 20)
        for (float cx = -330; cx <= 330; cx += 20) {
            int x = static_cast<int>((cx + kCanvasW / 2.0f) * b.scale);
            int y = static_cast<int>((kCanvasH / 2.0f - cy) * b.scale);
            std::uint32_t p = pixel(png, x, y);
            if (cy < -140 || cy > 440) continue;  // keep to the view window (600 tall at y 150)
            colours.insert(p);
            blank += p == empty || p == black;
            ++n;
        }
    cairo_surface_destroy(png);
    EXPECT_GT(colours.size(), 3u);
    EXPECT_LT(blank, n / 10);
    fs::remove_all(dir);
}

// `tatami shot` draws off screen (no display needed): a scene, or one view of the game scene; an
// unknown view is an error, not a picture of whatever was on screen.
TEST(Shot, DrawsAViewOffScreenAtCanvasSize) {
    fs::path dir = fs::temp_directory_path() / ("tatami-shot-" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto shot = [&](const std::string& what, const fs::path& png) {
        std::string cmd = "env -u DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 '" +
                          std::string(TATAMI_BINARY) + "' shot " + what + " '" + png.string() + "' --data '" +
                          TATAMI_SOURCE_DATA + "' > /dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(shot("WALL_FRONT", dir / "front.png"), 0);
    ASSERT_EQ(shot("WALL_RIGHT", dir / "right.png"), 0);
    EXPECT_NE(shot("NO_SUCH_VIEW", dir / "none.png"), 0);
    EXPECT_FALSE(fs::exists(dir / "none.png"));
    // --setup: a replay's lines first; the front wall turned right by its arrow is the right wall.
    // A setup that cannot be read, or whose expectation fails, shoots nothing.
    std::ofstream(dir / "turn.replay") << "tap TurnRight\nwait 1\n";
    std::ofstream(dir / "wrong.replay") << "expect MoveManager.wallNo \"DESK\"\n";
    ASSERT_EQ(shot("WALL_FRONT --setup '" + (dir / "turn.replay").string() + "'", dir / "turned.png"), 0);
    EXPECT_NE(shot("WALL_FRONT --setup '" + (dir / "absent.replay").string() + "'", dir / "none.png"), 0);
    EXPECT_NE(shot("WALL_FRONT --setup '" + (dir / "wrong.replay").string() + "'", dir / "none.png"), 0);
    EXPECT_FALSE(fs::exists(dir / "none.png"));
    {
        std::ifstream a(dir / "right.png", std::ios::binary), b(dir / "turned.png", std::ios::binary);
        std::string ra((std::istreambuf_iterator<char>(a)), {}), rb((std::istreambuf_iterator<char>(b)), {});
        EXPECT_FALSE(rb.empty());
        EXPECT_TRUE(ra == rb) << "the turned front wall is drawn as the right wall";
    }
    cairo_surface_t* front = cairo_image_surface_create_from_png((dir / "front.png").c_str());
    cairo_surface_t* right = cairo_image_surface_create_from_png((dir / "right.png").c_str());
    ASSERT_EQ(cairo_surface_status(front), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(right), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(front), kCanvasW);
    EXPECT_EQ(cairo_image_surface_get_height(front), kCanvasH);
    int differ = 0;
    for (int y = 200; y < 780; y += 10)  // the view window
        for (int x = 20; x < 700; x += 10) differ += pixel(front, x, y) != pixel(right, x, y);
    EXPECT_GT(differ, 100);  // two different walls
    cairo_surface_destroy(front);
    cairo_surface_destroy(right);
    fs::remove_all(dir);
}

// Off screen nothing loads OpenGL: SDL's software renderer into the window's own surface, not a
// texture of an accelerated renderer (SDL's default for window surfaces).
TEST(Shot, LoadsNoOpenGL) {
    fs::path dir = fs::temp_directory_path() / ("tatami-shot-gl-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path log = dir / "libs.txt";
    std::string cmd = "env -u DISPLAY -u SDL_VIDEODRIVER LD_DEBUG=libs ASAN_OPTIONS=detect_leaks=0 '" +
                      std::string(TATAMI_BINARY) + "' shot WALL_FRONT '" + (dir / "front.png").string() +
                      "' --data '" + TATAMI_SOURCE_DATA + "' > /dev/null 2> '" + log.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::string line;
    int loaded = 0;
    while (std::getline(in, line)) {
        if (line.find("calling init:") == std::string::npos) continue;
        ++loaded;
        for (const char* gl : {"libGL.so", "libGLX", "libEGL", "libGLESv2", "_dri.so", "libgallium"})
            EXPECT_EQ(line.find(gl), std::string::npos) << line;
    }
    EXPECT_GT(loaded, 10);  // the dynamic loader did report
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tatami
#endif
