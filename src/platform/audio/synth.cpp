/*
 * Turns the JSON text of a sound recipe into a Recipe, and a Recipe into mono float samples.
 * read_recipe loads a file's text and hands it to parse_recipe, which fills a local Recipe and
 * gives it out only once the whole text has passed. synthesise then walks the notes in order,
 * carrying phase and noise state from one to the next. It reserves through sample_count, and both
 * round a note's length the same way, so the two must change together.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/scene/data_file.h"

namespace tatami {
namespace {

// This bounds a single note and also the sum of the notes. The message for an overlong sum spells
// out 120, so it has to change along with this.
constexpr float kMaxClipSeconds = 120;  // a recipe longer than this is a typo, not a melody

struct WaveName {
    const char* name;
    Wave wave;
};
constexpr WaveName kWaves[] = {
    {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
    {"saw", Wave::Saw},   {"noise", Wave::Noise},
};

// Bounds are inclusive and checked as a double before narrowing; out is untouched on failure.
// Whole numbers count as numbers too.
bool number_in(const nlohmann::json& j, double lo, double hi, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!(v >= lo && v <= hi)) return false;
    out = static_cast<float>(v);
    return true;
}

// One sample of a periodic wave at phase p in [0, 1).
float periodic(Wave w, double p) {
    switch (w) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * M_PI * p));
        case Wave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle:
            // Rises from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, then falls back through 0 at
            // 0.75.
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        // Noise has no phase shape: synthesise makes it from its own generator.
        case Wave::Noise:
            break;
    }
    return 0;
}

}  // namespace

// out is written only on success and error only on failure, so a caller's old recipe survives a
// bad text.
bool parse_recipe(std::string_view text, const std::string& name, Recipe& out, std::string& error) {
    auto fail = [&](const std::string& path, const std::string& msg) {
        error = name + (path.empty() ? "" : ": " + path) + ": " + msg;
        return false;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large to hold
        return fail("", std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) return fail("", "a sound recipe must be a JSON object");
    Recipe r;
    bool have_wave = false, have_volume = false, have_notes = false;
    for (auto& [key, v] : j.items()) {
        std::string path = "/" + key;
        if (key == "comment") {
            continue;
        } else if (key == "wave") {
            const WaveName* found = nullptr;
            // get<std::string> throws on any other JSON kind, and this call is outside the try
            // above.
            if (v.is_string())
                for (const WaveName& w : kWaves)
                    if (v.get<std::string>() == w.name) found = &w;
            if (!found) return fail(path, "must be \"sine\", \"square\", \"triangle\", \"saw\" or \"noise\"");
            r.wave = found->wave;
            have_wave = true;
        } else if (key == "volume") {
            if (!number_in(v, 0, 1, r.volume)) return fail(path, "must be a number from 0 to 1");
            have_volume = true;
        } else if (key == "loop") {
            if (!v.is_boolean()) return fail(path, "must be true or false");
            r.loop = v.get<bool>();
        } else if (key == "attack" || key == "release") {
            float& f = key == "attack" ? r.attack : r.release;
            if (!number_in(v, 0, 10, f)) return fail(path, "must be a number of seconds from 0 to 10");
        } else if (key == "notes") {
            if (!v.is_array() || v.empty()) return fail(path, "must be a non-empty list of [hz, seconds]");
            double total = 0;
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::string np = path + "/" + std::to_string(i);
                const nlohmann::json& n = v[i];
                if (!n.is_array() || n.size() != 2) return fail(np, "a note must be [hz, seconds]");
                Note note;
                if (!number_in(n[0], 0, 20000, note.hz))
                    return fail(np + "/0", "must be a frequency from 0 to 20000 hz");
                if (!number_in(n[1], 1e-4, kMaxClipSeconds, note.seconds))
                    return fail(np + "/1", "must be a positive number of seconds");
                total += note.seconds;
                r.notes.push_back(note);
            }
            // Two notes of 70 seconds pass one by one but fail here, at 140.
            if (total > kMaxClipSeconds) return fail(path, "the notes last longer than 120 seconds");
            have_notes = true;
        } else {
            return fail(path, "unknown key (wave, volume, notes, loop, attack, release)");
        }
    }
    // These three are required even though Recipe has defaults for wave and volume; loop, attack
    // and release fall back to theirs.
    if (!have_wave) return fail("", "needs a \"wave\"");
    if (!have_volume) return fail("", "needs a \"volume\"");
    if (!have_notes) return fail("", "needs \"notes\"");
    out = std::move(r);
    return true;
}

bool read_recipe(const std::filesystem::path& file, Recipe& out, std::string& error) {
    std::string text, why;
    if (!read_data_file(file, DataKind::SoundRecipe, text, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    return parse_recipe(text, file.string(), out, error);
}

std::size_t sample_count(const Recipe& r, int rate) {
    std::size_t n = 0;
    for (const Note& note : r.notes) n += static_cast<std::size_t>(std::lround(note.seconds * rate));
    return n;
}

std::vector<float> synthesise(const Recipe& r, int rate) {
    std::vector<float> out;
    out.reserve(sample_count(r, rate));
    double phase = 0;             // kept across notes so a melody has no seams
    std::uint32_t noise = 22222;  // a fixed seed: the same recipe, the same hiss
    float held = 0;               // the noise value being held
    // Starting at 1 makes the first noise sample draw a value instead of holding the 0 above.
    double noise_clock = 1;
    for (const Note& note : r.notes) {
        std::size_t len = static_cast<std::size_t>(std::lround(note.seconds * rate));
        // Envelope lengths in samples; shrunk together when the note is too short for both.
        double a = r.attack * rate, rel = r.release * rate;
        if (a + rel > static_cast<double>(len) && a + rel > 0) {
            // A 100-sample note with a = 300 and rel = 100 gets k = 0.25, so 75 samples of rise
            // and 25 of fall.
            double k = static_cast<double>(len) / (a + rel);
            a *= k;
            rel *= k;
        }
        double step = note.hz / rate;
        for (std::size_t i = 0; i < len; ++i) {
            float v = 0;
            // A rest writes zeros and leaves the phase and the held noise where they were.
            if (note.hz > 0) {
                if (r.wave == Wave::Noise) {
                    // With step 0.125 the clock gains 0.25 a sample, so a new value is drawn every
                    // fourth sample.
                    noise_clock += 2 * step;
                    if (noise_clock >= 1) {
                        noise_clock -= std::floor(noise_clock);
                        noise = noise * 1664525u + 1013904223u;
                        // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1
                        // maps them to [-1, 1).
                        held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
                    }
                    v = held;
                } else {
                    v = periodic(r.wave, phase);
                }
                phase += step;
                // Wraps back into [0, 1), the range periodic expects.
                phase -= std::floor(phase);
            }
            double env = 1;
            double t = static_cast<double>(i);
            if (a > 0 && t < a) env = t / a;
            // Counts the current sample, so the last one has left = 1 and a small gain rather than
            // 0.
            double left = static_cast<double>(len - i);
            if (rel > 0 && left < rel) env = std::min(env, left / rel);
            out.push_back(static_cast<float>(v * env * r.volume));
        }
    }
    return out;
}

}  // namespace tatami
