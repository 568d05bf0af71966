// Loaded with LD_PRELOAD into any program that draws through SDL or GLX: at the program's first
// present (SDL_RenderPresent, SDL_GL_SwapWindow or glXSwapBuffers, whichever it calls first) it
// appends one line to the file named by FIRST_PRESENT_OUT:
//   <wall clock, ns since the epoch> <peak resident kB (VmHWM)> <resident kB now (VmRSS)> <which call>
// then lets the call go on. FIRST_PRESENT_MAPS=FILE also copies /proc/self/smaps there at that
// moment (where the memory is: bench/smaps_sum.sh adds it up by mapping). With FIRST_PRESENT_EXIT=1 the process ends right after that first
// present returns, so a benchmark does not wait for a program's own way out.
// The same shim goes into every program compared (bench/peer_compare.sh), so each is timed at the
// same moment: the first picture handed to the display.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static atomic_int presented;

static long status_kb(const char* key) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    size_t n = strlen(key);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, key, n) == 0) {
            kb = strtol(line + n, NULL, 10);
            break;
        }
    fclose(f);
    return kb;
}

// Before the first present: the moment and the memory, once.
static int first(const char* which) {
    if (atomic_exchange(&presented, 1)) return 0;
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    const char* out = getenv("FIRST_PRESENT_OUT");
    FILE* f = out && *out ? fopen(out, "a") : stderr;
    if (f) {
        fprintf(f, "%lld %ld %ld %s\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec, status_kb("VmHWM:"),
                status_kb("VmRSS:"), which);
        if (f != stderr) fclose(f);
    }
    const char* maps = getenv("FIRST_PRESENT_MAPS");
    FILE* in = maps && *maps ? fopen("/proc/self/smaps", "r") : NULL;
    FILE* copy = in ? fopen(maps, "w") : NULL;
    if (copy) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0) fwrite(buf, 1, n, copy);
        fclose(copy);
    }
    if (in) fclose(in);
    return 1;
}

// After it: the end, where asked.
static void after(int was_first) {
    const char* e = getenv("FIRST_PRESENT_EXIT");
    if (was_first && e && strcmp(e, "1") == 0) _exit(0);
}

#define FORWARD(name, ret, params, args)                                  \
    ret name params {                                                     \
        static ret(*real) params;                                         \
        if (!real) real = (ret(*) params)dlsym(RTLD_NEXT, #name);         \
        int was_first = first(#name);                                     \
        if (real) real args;                                              \
        after(was_first);                                                 \
    }

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef struct _XDisplay Display;
typedef unsigned long GLXDrawable;

FORWARD(SDL_RenderPresent, void, (SDL_Renderer * r), (r))
FORWARD(SDL_GL_SwapWindow, void, (SDL_Window * w), (w))
FORWARD(glXSwapBuffers, void, (Display * d, GLXDrawable drawable), (d, drawable))
