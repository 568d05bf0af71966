/*
 * Loads whole files into memory under a size limit and holds two helpers for code that handles
 * what was read. The kind overload only picks the limit and forwards to the other, which opens,
 * checks and then reads through one descriptor. Failures come back as false with a reason worded
 * to follow a file name. The once-only message keeps its state for the whole process, behind a
 * mutex; the nesting check keeps none.
 */
#include "platform/scene/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

namespace tatami {

std::size_t max_bytes(DataKind kind) {
    switch (kind) {
        case DataKind::Settings:
            return kMaxSettingsBytes;
        case DataKind::Scene:
            return kMaxSceneFileBytes;
        case DataKind::Hints:
        case DataKind::Lint:
        case DataKind::SoundRecipe:
        case DataKind::Strings:
            return 1 << 20;
        case DataKind::Picture:
            return 4 << 20;
        case DataKind::Replay:
            return 16 << 20;
    }
    // Reached only by a value outside the enum: with a limit of 0, only an empty file passes.
    return 0;
}

bool read_data_file(const std::filesystem::path& file, DataKind kind, std::string& out, std::string& why) {
    return read_data_file(file, max_bytes(kind), out, why);
}

bool read_data_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& out,
                    std::string& why) {
    out.clear();
    // O_NONBLOCK: opening a pipe for reading would wait for a writer; the look at what it is comes first.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        why = std::string("cannot be read: it is not a regular file (") +
              (S_ISDIR(st.st_mode)    ? "a folder"
               : S_ISFIFO(st.st_mode) ? "a pipe"
                                      : "a device or socket") +
              ")";
        ok = false;
    } else if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        why = "is too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(max_bytes) +
              " are read)";
        ok = false;
    }
    if (ok) {
        // Read up to one byte past the limit: a file that grows while it is read is still caught.
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        char extra;
        while (ok) {
            // Once the buffer is full, reads go one byte at a time into `extra`; a read of 0 there
            // confirms the end.
            char* to = got < out.size() ? out.data() + got : &extra;
            const std::size_t want = got < out.size() ? out.size() - got : 1;
            const ssize_t n = ::read(fd, to, want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::string("cannot be read (") + std::strerror(errno) + ")";
                ok = false;
            } else if (n == 0) {
                break;
            } else if (got >= out.size()) {
                // With a limit of 100, a full buffer of 100 is refused here, while one of 60 grows
                // to 61 and the loop probes again.
                if (out.size() + 1 > max_bytes) {
                    why = "is too large (more than " + std::to_string(max_bytes) + " bytes)";
                    ok = false;
                } else {
                    out.push_back(extra);
                    ++got;
                }
            } else {
                got += static_cast<std::size_t>(n);
            }
        }
        // A file that shrank during the read leaves `got` below the size first seen; this cuts the
        // unused zero bytes.
        out.resize(std::min(got, out.size()));
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

void say_once(const std::string& line) {
    static std::mutex m;
    static std::set<std::string> said;
    std::lock_guard<std::mutex> l(m);
    // `second` is true only for a line not yet in the set.
    if (said.insert(line).second) std::fprintf(stderr, "tatami: %s\n", line.c_str());
}

bool nests_deeper(const nlohmann::ordered_json& j, int limit) {
    // Each entry pairs a value with its level, the root being 1; the pointers lead into `j`.
    std::vector<std::pair<const nlohmann::ordered_json*, int>> todo{{&j, 1}};
    while (!todo.empty()) {
        auto [v, depth] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        // For [[1]] the inner array is at level 2: too deep for limit 1, fine for 2, as the number
        // itself never counts.
        if (depth > limit) return true;
        for (const auto& child : *v) todo.push_back({&child, depth + 1});
    }
    return false;
}

}  // namespace tatami
