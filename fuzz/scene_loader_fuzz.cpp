// The scene loader on any bytes: the input is data/scenes/Fuzz.json of a small data folder (two
// pictures and a sound recipe from the tests' fixture data), checked and loaded with the game's
// registry. Whatever it holds, the loader reports problems and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "game.h"
#include "platform/scene/engine.h"

namespace {

namespace fs = std::filesystem;

const fs::path& data_dir() {
    static const fs::path dir = [] {
        fs::path d = tatami::fuzz::temp_dir() / "data";
        fs::path fixture = TATAMI_TEST_DATA;
        fs::create_directories(d / "scenes" / "frag");
        fs::create_directories(d / "pictures");
        fs::create_directories(d / "sounds");
        for (const char* p : {"a.svg", "b.svg"}) fs::copy_file(fixture / "pictures" / p, d / "pictures" / p);
        fs::copy_file(fixture / "sounds" / "beep.json", d / "sounds" / "beep.json");
        fs::copy_file(fixture / "scenes" / "frag" / "extra.json", d / "scenes" / "frag" / "extra.json");
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tatami;
    const fs::path& dir = data_dir();
    fuzz::write_file(dir / "scenes" / "Fuzz.json", data, size);

    fuzz::HeadlessGame game(dir);
    Engine& e = game.engine;

    std::vector<LoadIssue> checked = e.check_scene("Fuzz");
    std::vector<LoadIssue> issues;
    bool ok = e.load_scene("Fuzz", issues);
    // A refused scene says why, naming the file.
    if (!ok && issues.empty()) std::abort();
    for (const LoadIssue& i : issues)
        if (i.file.empty()) std::abort();
    (void)checked;
    return 0;
}
