#include "platform/sdl/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace tatami {
namespace {

constexpr int kMaxTextureSide = 4096;
constexpr double kFirstRetry = 0.5;  // seconds
constexpr double kLongestRetry = 8;

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Rasteriser& rasteriser)
    : renderer_(renderer), rasteriser_(rasteriser) {
    missed_.reserve(kMissedRoom);
}

TextureCache::~TextureCache() {
    drop_textures();
}

double TextureCache::retry_delay(int failures) {
    double d = kFirstRetry;
    for (int i = 1; i < failures && d < kLongestRetry; ++i) d *= 2;
    return std::min(d, kLongestRetry);
}

bool TextureCache::check_one(const Picture& p, Entry& e, std::string& error) {
    e.checked = true;
    if (rasteriser_.check(p, error)) return true;
    e.broken = true;
    return false;
}

bool TextureCache::check(const PictureTable& pictures, std::vector<std::string>& errors) {
    bool ok = true;
    table_ = &pictures;
    if (entries_.size() < pictures.all().size()) entries_.resize(pictures.all().size());
    for (const Picture& p : pictures.all()) {
        Entry& e = entries_[static_cast<std::size_t>(p.id)];
        if (e.checked) {
            ok &= !e.broken;
            continue;
        }
        std::string error;
        if (!check_one(p, e, error)) {
            errors.push_back(error);
            ok = false;
        }
    }
    checked_ = pictures.all().size();
    return ok;
}

bool TextureCache::prepare_late(bool& redraw) {
    if (!table_ || checked_ >= table_->all().size()) return false;
    if (entries_.size() < table_->all().size()) entries_.resize(table_->all().size());
    std::size_t id = 0;
    if (!missed_.empty()) {
        id = missed_.back();
        missed_.pop_back();
        redraw = missed_.empty();
    } else {
        while (checked_ < table_->all().size() && entries_[checked_].checked) ++checked_;
        if (checked_ == table_->all().size()) {
            redraw = std::exchange(missed_more_, false);
            return redraw;
        }
        id = checked_++;
    }
    Entry& e = entries_[id];
    if (e.checked) return true;
    std::string error;
    if (!check_one(table_->all()[id], e, error)) std::fprintf(stderr, "tatami: %s\n", error.c_str());
    return true;
}

void TextureCache::next_frame() {
    ++frame_;
}

void TextureCache::set_scale(float pixels_per_unit) {
    if (pixels_per_unit == scale_) return;
    scale_ = pixels_per_unit;
    drop_textures();
}

// Back to absent: its texture destroyed, or its request forgotten (an answer that comes for it
// later is dropped).
void TextureCache::forget(Texture& t) {
    if (t.state == State::Asked) --asked_;
    if (t.state == State::Failed) --failed_;
    if (t.tex) SDL_DestroyTexture(t.tex);
    texture_bytes_ -= t.bytes;
    t.tex = nullptr;
    t.bytes = 0;
    t.state = State::Absent;
}

void TextureCache::drop_textures() {
    for (Entry& e : entries_) {
        for (Texture& t : e.sizes) forget(t);
        e.sizes.clear();  // the sizes of the old scale do not come back
    }
}

SDL_Texture* TextureCache::texture(const Picture& p, float w, float h, bool* opaque) {
    std::size_t id = static_cast<std::size_t>(p.id);
    if (id >= entries_.size() || !entries_[id].checked) {
        // Picked after the last check: drawn as nothing now, prepared in idle time, then drawn.
        // (The list keeps its room: a draw allocates nothing. Past it, the frame is drawn again
        // once every late picture is ready.)
        if (table_ && id < table_->all().size() &&
            std::find(missed_.begin(), missed_.end(), id) == missed_.end()) {
            if (missed_.size() < missed_.capacity())
                missed_.push_back(id);
            else
                missed_more_ = true;
        }
        return nullptr;
    }
    Entry& e = entries_[id];
    if (e.broken) return nullptr;
    int pw = std::clamp(static_cast<int>(std::lround(w * scale_)), 1, kMaxTextureSide);
    int ph = std::clamp(static_cast<int>(std::lround(h * scale_)), 1, kMaxTextureSide);
    Texture* t = nullptr;
    for (Texture& s : e.sizes)
        if (s.w == pw && s.h == ph) t = &s;
    if (!t) {
        // A new size: a view change or a picture swapped into another image, not an ordinary frame.
        t = &e.sizes.emplace_back();
        t->w = pw;
        t->h = ph;
    }
    if (t->state == State::Absent && e.failures > 0 && e.retry_at > now_) {
        // Its download failed a moment ago (at another size): this size waits for the same turn.
        t->state = State::Failed;
        ++failed_;
        if (next_retry_ < 0 || e.retry_at < next_retry_) next_retry_ = e.retry_at;
    }
    if (t->state == State::Absent) {
        Drawing d;
        switch (rasteriser_.draw(p, pw, ph, d, error_)) {
            case Rasteriser::Outcome::Drawn:
                upload(p, e, *t, d);
                break;
            case Rasteriser::Outcome::Later:
                t->state = State::Asked;
                ++asked_;
                break;
            case Rasteriser::Outcome::Failed:
                fail(e, *t, error_.c_str(), now_);
                break;
            case Rasteriser::Outcome::Broken:
                set_broken(e, error_.c_str());
                break;
        }
    }
    if (t->state != State::Held) return nullptr;
    t->used = frame_;
    if (opaque) *opaque = t->opaque;
    return t->tex;
}

bool TextureCache::upload(const Picture& p, Entry& e, Texture& t, const Drawing& d) {
    const std::size_t bytes = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4;
    make_room(bytes);
    t.tex = SDL_CreateTexture(renderer_, d.format, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
    if (!t.tex) {
        std::fprintf(stderr, "tatami: %s: no texture: %s\n", p.file.c_str(), SDL_GetError());
        set_broken(e, nullptr);
        return false;
    }
    SDL_UpdateTexture(t.tex, nullptr, d.pixels, t.w * 4);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    t.state = State::Held;
    t.bytes = bytes;
    t.opaque = d.opaque;
    t.used = frame_;
    texture_bytes_ += bytes;
    ++rasterisations_;
    e.failures = 0;
    return true;
}

// A download that failed: this size waits its turn, then is asked again at its next draw. The
// turn is the picture's, whatever size failed: each failure in a row doubles the wait.
void TextureCache::fail(Entry& e, Texture& t, const char* why, double now) {
    t.state = State::Failed;
    ++failed_;
    if (e.retry_at <= now) {  // not already waiting after another size's failure
        ++e.failures;
        e.retry_at = now + retry_delay(e.failures);
        if (e.failures == 1) std::fprintf(stderr, "tatami: %s (asked again until it comes)\n", why);
    }
    if (next_retry_ < 0 || e.retry_at < next_retry_) next_retry_ = e.retry_at;
}

void TextureCache::set_broken(Entry& e, const char* why) {
    if (why) std::fprintf(stderr, "tatami: %s\n", why);
    e.broken = true;
    for (Texture& t : e.sizes)
        if (t.state != State::Held) forget(t);
}

bool TextureCache::receive(double now) {
    now_ = now;
    bool redraw = false;
    Rasteriser::Arrival a;
    while (rasteriser_.take(a)) {
        const auto i = static_cast<std::size_t>(a.id);
        if (!table_ || i >= entries_.size() || !entries_[i].checked) continue;
        Entry& e = entries_[i];
        if (a.outcome == Rasteriser::Outcome::Broken) {
            if (!e.broken) set_broken(e, a.error);
            redraw = true;  // nothing more comes for it: the frame without it is the whole one
            continue;
        }
        Texture* t = nullptr;
        for (Texture& s : e.sizes)
            if (s.w == a.w && s.h == a.h && s.state == State::Asked) t = &s;
        if (!t) continue;  // no longer wanted: the scale changed meanwhile
        forget(*t);
        if (a.outcome == Rasteriser::Outcome::Drawn)
            redraw |= upload(table_->all()[i], e, *t, a.drawing);
        else
            fail(e, *t, a.error, now);
    }
    if (next_retry_ >= 0 && now >= next_retry_) {
        // Their turn has come: absent again, so the next draw that wants them asks again.
        next_retry_ = -1;
        for (Entry& e : entries_) {
            bool waits = false;
            for (Texture& t : e.sizes) {
                if (t.state != State::Failed) continue;
                if (e.retry_at <= now) {
                    forget(t);
                    redraw = true;
                } else {
                    waits = true;
                }
            }
            if (waits && (next_retry_ < 0 || e.retry_at < next_retry_)) next_retry_ = e.retry_at;
        }
    }
    return redraw;
}

void TextureCache::make_room(std::size_t bytes) {
    // Only when a new texture would pass the budget (a view change, not an ordinary frame): give back
    // the textures drawn longest ago, never one this frame still draws.
    while (texture_bytes_ + bytes > budget_) {
        Texture* oldest = nullptr;
        for (Entry& e : entries_)
            for (Texture& t : e.sizes)
                if (t.state == State::Held && t.used < frame_ && (!oldest || t.used < oldest->used))
                    oldest = &t;
        if (!oldest) return;
        forget(*oldest);
    }
}

}  // namespace tatami
