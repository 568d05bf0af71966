#pragma once
// Pictures as textures, on the desktop and in the browser alike; what draws a picture's pixels is
// the platform's rasteriser (rasteriser.h). Every picture is checked once (check(), when its scene
// loads, so a broken file is an error before the first frame). A texture is keyed by picture and
// pixel size: the picture is drawn the first time it is drawn at a given size in pixels, at exactly
// that size, so the same picture drawn at two sizes (an item lying in a view and in a close-up, a
// lamp in two locks) is sharp at both, never a stretched copy of the other. The picture fills the
// box it is drawn in, scaled from its own width and height to the box's in each direction. A wall
// view that never comes on screen costs no texture memory. A change of scale (the window resized,
// moved to another screen) drops the textures; they are drawn again as they are drawn. Nothing is
// rasterised or allocated on an ordinary frame.
//
// The textures together stay under a memory budget: past it, the pictures drawn longest ago give
// their textures back (a tour of all 143 views would otherwise keep about 94 MB of them in the
// default window) and are drawn again if they come back on screen.
//
// Each picture size is absent (never asked for, or given back), asked (the rasteriser answers
// later: nothing is drawn for it meanwhile), held (a texture), or failed (its download did not
// come: asked again after 0.5 s, then 1 s, 2 s, ... at most 8 s apart, for as long as it takes).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/picture.h"
#include "platform/sdl/rasteriser.h"

namespace tatami {

class TextureCache {
  public:
    TextureCache(SDL_Renderer* renderer, Rasteriser& rasteriser);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Checks every picture of the table not checked yet. Each broken or unreadable one adds
    // "FILE: ..." to `errors` and is never drawn. Returns false when it found a broken one.
    bool check(const PictureTable& pictures, std::vector<std::string>& errors);
    static constexpr std::size_t kDefaultBudget = 16u << 20;  // bytes of texture pixels
    void set_budget(std::size_t bytes) { budget_ = bytes; }
    // Marks the start of a frame's drawing: what is drawn from now on is in use.
    void next_frame();
    // Output pixels per canvas unit; a different value drops every texture.
    void set_scale(float pixels_per_unit);
    float scale() const { return scale_; }
    // The texture of `p` drawn w x h canvas units, drawn on first use at this size in pixels;
    // nullptr while it is not there (broken, never checked, or asked and not arrived yet).
    // `opaque`, when given, says whether it has no transparent pixel, so an image of it drawn at
    // full alpha can be copied without blending.
    SDL_Texture* texture(const Picture& p, float w, float h, bool* opaque = nullptr);

    // Prepares a picture of the table that came after the last check() (one a behaviour picked
    // once its scene had started). Those a draw asked for come first. One per call, for the
    // loop's idle time; false when none is left. `redraw` is set once every picture a draw asked
    // for in vain is ready: the frame that wanted them is due again.
    bool prepare_late(bool& redraw);

    // Takes what the rasteriser finished since the last call (each drawing becomes its texture)
    // and, at the game clock `now`, lets the failed pictures whose time has come be asked again
    // at their next draw. True when the frame is due again: a picture a draw wanted has arrived,
    // may be asked for again, or will never come. Allocates nothing when nothing arrived.
    bool receive(double now);

    // Drawings asked of the rasteriser that have not come back.
    int asked() const { return asked_; }
    // Picture sizes a draw wanted that are not there yet: asked, or failed and to be asked again.
    int pending() const { return asked_ + failed_; }
    // The game clock at which a failed picture is next asked again; < 0: none failed.
    double next_retry() const { return next_retry_; }
    // The wait before a picture is asked again after `failures` failures in a row.
    static double retry_delay(int failures);

    int rasterisations() const { return rasterisations_; }  // textures made
    std::size_t texture_bytes() const { return texture_bytes_; }

  private:
    enum class State : std::uint8_t { Absent, Asked, Held, Failed };
    struct Texture {
        int w = 0, h = 0;  // pixels
        State state = State::Absent;
        SDL_Texture* tex = nullptr;
        std::size_t bytes = 0;
        std::uint64_t used = 0;  // the frame that last drew it
        bool opaque = false;
    };
    struct Entry {
        bool checked = false;
        bool broken = false;
        int failures = 0;            // failed downloads in a row
        double retry_at = 0;         // the game clock when its failed sizes are asked again
        std::vector<Texture> sizes;  // one per pixel size it is drawn at; nearly always one
    };
    bool check_one(const Picture& p, Entry& e, std::string& error);
    bool upload(const Picture& p, Entry& e, Texture& t, const Drawing& d);
    void fail(Entry& e, Texture& t, const char* why, double now);
    void set_broken(Entry& e, const char* why);
    void forget(Texture& t);
    void drop_textures();
    void make_room(std::size_t bytes);

    SDL_Renderer* renderer_;
    Rasteriser& rasteriser_;
    std::vector<Entry> entries_;           // by picture id
    const PictureTable* table_ = nullptr;  // the pictures checked
    std::size_t checked_ = 0;              // the table's pictures before this one are all checked
    std::vector<std::size_t> missed_;      // late pictures a draw asked for, not prepared yet
    static constexpr std::size_t kMissedRoom = 256;
    bool missed_more_ = false;  // more than that: the frame is drawn again once all are ready
    std::string error_;         // a rasteriser's reason, kept for its room
    float scale_ = 1;
    int rasterisations_ = 0;
    int asked_ = 0;
    int failed_ = 0;
    double now_ = 0;  // the game clock at the last receive()
    double next_retry_ = -1;
    std::size_t texture_bytes_ = 0;
    std::size_t budget_ = kDefaultBudget;
    std::uint64_t frame_ = 1;
};

}  // namespace tatami
