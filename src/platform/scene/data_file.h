#pragma once
// Reading a data file the player or another program may have put there (a settings file, a scene
// file): only a regular file is opened for reading, without blocking (a pipe in its place would
// otherwise hang the start), and only up to a size limit, so that a huge file is an error, not a
// memory hog.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tatami {

inline constexpr std::size_t kMaxSettingsBytes = 1 << 20;   // settings.json is a few hundred bytes
inline constexpr std::size_t kMaxSceneFileBytes = 8 << 20;  // the largest scene file is about 50 KB

// Every kind of file the game and its lint read, each with its size limit, far above what the
// game's own files hold, so that only a file that is no such file is refused.
enum class DataKind {
    Settings,     // data/settings.json and --settings FILE: a few hundred bytes
    Scene,        // data/scenes/**.json: the largest about 50 KB
    Hints,        // data/hints.json: about 16 KB
    Lint,         // data/lint.json, what the lint allows: a few KB
    SoundRecipe,  // data/sounds/*.json: a few hundred bytes
    Picture,      // data/pictures/**.svg: the largest about 40 KB
    Replay,       // a replay script: the whole game is about 25 KB
    Strings,      // data/strings/<lang>.json and strings/spoken (the accessible list): some 20 KB
};
std::size_t max_bytes(DataKind kind);

// Reads the whole file into `out`: only a regular file, opened without blocking (a pipe in its
// place would otherwise hang the reader) and looked at with fstat before a byte is read, and only
// up to the limit (a link to /dev/zero is no regular file; a file that grows while it is read is
// still caught). False with the reason in `why` ("cannot be read (No such file or directory)",
// "cannot be read: it is not a regular file (a pipe)", "is too large (… bytes; at most … are
// read)"); never throws.
bool read_data_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& out,
                    std::string& why);
bool read_data_file(const std::filesystem::path& file, DataKind kind, std::string& out, std::string& why);

// Says a problem with a data file that the game goes on without (a hints file it cannot use) on
// stderr, "tatami: LINE", once in the whole run however often the file is read again.
void say_once(const std::string& line);

// How deep a scene file may nest its JSON: each object's children are two levels below it (the
// object, its "children" list), so this allows objects 100 deep; the game's go 8 deep. The loader
// reads objects recursively, so a deeper file is refused before it is read.
inline constexpr int kMaxSceneJsonDepth = 200;

// Whether `j` nests deeper than `limit` levels of arrays and objects; looked at without recursion,
// so a hostile depth cannot overflow the stack here either.
bool nests_deeper(const nlohmann::ordered_json& j, int limit);  // the loader's kind: no copy

}  // namespace tatami
