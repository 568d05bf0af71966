#pragma once
// The title's first frame as pixels, kept beside the data (data/first_frame/<lang>.frame): the
// loading screen exactly as the window first draws it in its first size, so a start puts it on
// screen as soon as the window is open, before librsvg has parsed a picture or the scene is read;
// the game's own first frame then draws the same pixels over it. `tatami first-frame` writes the
// files from the game's own drawing (docs/performance.md); a test keeps them in step with the data.
//
// The file: a few lines of text, then the pixels as runs.
//   tatami-first-frame 1
//   size 450 800
//   picture 0123456789abcdef art/title/loading        (one line per picture the frame shows:
//   picture fedcba9876543210 text/en/title/loading     FNV-1a 64 of its file's bytes, its name)
//   pixels
//   [u16 count, u32 ARGB] ...                          (little-endian; the counts add up to w x h)
// A file drawn from other pictures than the data holds now is refused, so a picture changed since
// costs the early frame, never shows the old one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tatami {

struct FirstFrame {
    int w = 0, h = 0;                   // pixels
    std::vector<std::uint32_t> argb;    // w x h, rows top to bottom, SDL_PIXELFORMAT_ARGB8888
    std::vector<std::string> pictures;  // what it shows, by name under data/pictures
};

// The file of a language's first frame ("en", "ja") in the data folder.
std::filesystem::path first_frame_file(const std::filesystem::path& data, const std::string& language);

// Reads `file` and checks it against the pictures in `data` as they are now. False with the
// reason in `why` ("FILE: ...") when it is missing, damaged, or drawn from other pictures.
bool read_first_frame(const std::filesystem::path& file, const std::filesystem::path& data, FirstFrame& out,
                      std::string& why);

// Writes `frame` to `file`, each of its pictures with the hash of its file in `data` now.
bool write_first_frame(const std::filesystem::path& file, const std::filesystem::path& data,
                       const FirstFrame& frame, std::string& why);

// FNV-1a, 64 bits.
std::uint64_t fnv1a64(const std::string& bytes);

}  // namespace tatami
