#include "platform/sdl/window.h"

#include <cstdio>

namespace tatami {

int run_window(Store&, const Settings&, const WindowOptions&) {
    std::fprintf(stderr, "tatami: the window is not built yet; use --headless\n");
    return 1;
}

}  // namespace tatami
