#pragma once
// What the fuzz targets share: a temporary folder made once per process and removed at exit,
// writing one input to a file in it, and a headless game on a data folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/game_host.h"

namespace tatami::fuzz {

inline const std::filesystem::path& temp_dir() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tatami-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(temp_dir(), ec);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

inline void write_file(const std::filesystem::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

// The game host on a data folder: an in-memory store, the recording backends, fixed settings.
struct HeadlessGame {
    explicit HeadlessGame(const std::filesystem::path& data)
        : host(data, fixed_settings()), engine(host.engine()) {}
    GameHost host;
    Engine& engine;
};

}  // namespace tatami::fuzz
