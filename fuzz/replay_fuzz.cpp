// The replay language on any text, against the game's own data with an in-memory store and the
// recording backends. Scripts are cut to their first few hundred lines and every input gets a
// budget of frames, so that one case stays quick; past the budget the case simply ends.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "fuzz_support.h"
#include "game.h"
#include "platform/replay/replay.h"

namespace {

constexpr int kMaxLines = 300;
constexpr int kFrameBudget = 3000;

// The replay's messages are not wanted: a stream that drops them.
struct NullBuf : std::streambuf {
    int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tatami;
    std::string script(reinterpret_cast<const char*>(data), size);
    int lines = 0;
    for (std::size_t i = 0; i < script.size(); ++i)
        if (script[i] == '\n' && ++lines == kMaxLines) {
            script.resize(i + 1);
            break;
        }

    fuzz::HeadlessGame game(TATAMI_SOURCE_DATA);
    NullBuf null;
    std::ostream out(&null);
    Replay r = game.host.replay(out);
    r.start("fuzz", script);
    for (int frames = 0; frames < kFrameBudget && r.step(); ++frames) {
    }
    return 0;
}
