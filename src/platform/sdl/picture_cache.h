#pragma once
// SVG pictures as textures. Every picture is parsed once (check(), when its scene loads, so a broken
// file is an error before the first frame) and kept as its file's bytes, parsed again from memory
// each time it is rasterised (a parsed tree of every picture would weigh far more). A texture is keyed by
// picture and pixel size: the picture is rasterised the first time it is drawn at a given size in pixels, at
// exactly that size, so the same picture drawn at two sizes (an item lying in a view and in a close-up, a
// lamp in two locks) is sharp at both, never a stretched copy of the other. The picture fills the box it is
// drawn in, scaled from its own width and height to the box's in each direction. A wall view that never comes
// on screen costs no texture memory. A change of scale (the window resized, moved to another screen) drops
// the textures; they are rasterised again as they are drawn. Nothing is rasterised on an ordinary frame.
//
// The textures together stay under a memory budget: past it, the pictures drawn longest ago give
// their textures back (a tour of all 143 views would otherwise keep about 94 MB of them in the
// default window) and are rasterised again if they come back on screen.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/picture.h"

typedef struct _RsvgHandle RsvgHandle;

namespace tatami {

// Parses an SVG file; an empty string when it is fine, else "FILE: what is wrong".
std::string check_svg(const std::filesystem::path& file);

class PictureCache {
  public:
    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) { missed_.reserve(kMissedRoom); }
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Parses every picture of the table not parsed yet. Each broken or unreadable one adds
    // "FILE: ..." to `errors` and is never drawn. Returns false when it found a broken one.
    bool check(const PictureTable& pictures, std::vector<std::string>& errors);
    static constexpr std::size_t kDefaultBudget = 16u << 20;  // bytes of texture pixels
    void set_budget(std::size_t bytes) { budget_ = bytes; }
    // Marks the start of a frame's drawing: what is drawn from now on is in use. (In the browser,
    // platform/web/web_picture_cache.cpp, the pictures that arrived since the last frame become
    // textures here first.)
    void next_frame();
    // Output pixels per canvas unit; a different value drops every texture.
    void set_scale(float pixels_per_unit);
    float scale() const { return scale_; }
    // The texture of `p` drawn w x h canvas units, rasterised on first use at this size in pixels;
    // nullptr for a picture that is broken or was never checked. `opaque`, when given, says
    // whether it has no transparent pixel, so an image of it drawn at full alpha can be copied
    // without blending.
    SDL_Texture* texture(const Picture& p, float w, float h, bool* opaque = nullptr);

    // Prepares a picture of the table that came after the last check() (one a behaviour picked
    // once its scene had started): parsed on the desktop (a broken one is said on stderr and never
    // drawn), made ready to ask for in the browser. Those a draw asked for come first. One per
    // call, for the loop's idle time; false when none is left. `redraw` is set once every picture
    // a draw asked for in vain is ready: the frame that wanted them is due again.
    bool prepare_late(bool& redraw);

    // Whether pictures asked for have not arrived yet: never on the desktop, which rasterises them
    // at once; in the browser, until its drawings of them come back (the window draws until then).
    bool waiting() const;

    int rasterisations() const { return rasterisations_; }
    std::size_t texture_bytes() const { return texture_bytes_; }

  private:
    struct Texture {
        int w = 0, h = 0;  // pixels
        SDL_Texture* tex = nullptr;
        std::size_t bytes = 0;
        std::uint64_t used = 0;  // the frame that last drew it
        bool opaque = false;
    };
    struct Entry {
        std::vector<unsigned char> bytes;  // the file, parsed again for each rasterisation
        RsvgHandle* handle = nullptr;      // the browser's own state of the picture (platform/web)
        bool checked = false;
        bool broken = false;
        std::vector<Texture> sizes;  // one per pixel size it is drawn at; nearly always one
    };
    SDL_Texture* rasterise(const Picture& p, Entry& e, Texture& t);
    bool check_one(const Picture& p, Entry& e, std::string& error);
    void drop_textures();
    void make_room(std::size_t bytes);

    SDL_Renderer* renderer_;
    std::vector<Entry> entries_;           // by picture id
    const PictureTable* table_ = nullptr;  // the pictures checked
    std::size_t checked_ = 0;              // the table's pictures before this one are all checked
    std::vector<std::size_t> missed_;      // late pictures a draw asked for, not prepared yet
    static constexpr std::size_t kMissedRoom = 256;
    bool missed_more_ = false;           // more than that: the frame is drawn again once all are ready
    std::vector<std::uint32_t> pixels_;  // rasterising scratch, reused
    float scale_ = 1;
    int rasterisations_ = 0;
    std::size_t texture_bytes_ = 0;
    std::size_t budget_ = kDefaultBudget;
    std::uint64_t frame_ = 1;
};

}  // namespace tatami
