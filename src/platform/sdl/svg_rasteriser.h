#pragma once
// The desktop's rasteriser: librsvg draws a picture at once. Each picture is parsed at its check
// (a broken file is an error before the first frame) and kept as its file's bytes, parsed again
// from memory each time it is drawn (a parsed tree of every picture would weigh far more), so a
// draw never reads the disk.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/rasteriser.h"

namespace tatami {

// Parses an SVG file; an empty string when it is fine, else "FILE: what is wrong".
std::string check_svg(const std::filesystem::path& file);

class SvgRasteriser : public Rasteriser {
  public:
    bool check(const Picture& p, std::string& error) override;
    Outcome draw(const Picture& p, int w, int h, Drawing& out, std::string& error) override;

  private:
    std::vector<std::vector<unsigned char>> files_;  // by picture id: the bytes parsed at check()
    std::vector<std::uint32_t> pixels_;              // the last drawing, reused
};

}  // namespace tatami
