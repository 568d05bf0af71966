#pragma once
// Reading a data file the player or another program may have put there (a settings file, a scene
// file): only a regular file is opened for reading, without blocking (a pipe in its place would
// otherwise hang the start), and only up to a size limit, so that a huge file is an error, not a
// memory hog.
#include <cstddef>
#include <filesystem>
#include <string>

namespace tatami {

inline constexpr std::size_t kMaxSettingsBytes = 1 << 20;   // settings.json is a few hundred bytes
inline constexpr std::size_t kMaxSceneFileBytes = 8 << 20;  // the largest scene file is about 50 KB

// Reads the whole file into `out`. False with the reason in `why` ("cannot be read (No such file
// or directory)", "cannot be read: it is not a regular file (a pipe)", "is too large (… bytes; at
// most … are read)").
bool read_data_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& out,
                    std::string& why);

}  // namespace tatami
