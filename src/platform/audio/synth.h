#pragma once
// Clip synthesis: every sound of the game is a small recipe in data/sounds/<id>.json, turned into
// samples once at start-up, so the repository holds no recorded audio. Pure C++, no audio device:
// the SDL_mixer backend only copies the samples into its chunks.
//
// Recipe shape:
//   {
//     "wave": "sine" | "square" | "triangle" | "saw" | "noise",
//     "volume": 0.5,                 // 0 .. 1, peak amplitude
//     "notes": [[440, 0.1], ...],    // [hz, seconds]; hz 0 is a rest. For noise, hz is how often
//                                    // the noise changes (twice per period): low rumbles, high hisses
//     "loop": false,                 // optional: the clip repeats while it is the music
//     "attack": 0.005,               // optional: seconds each note takes to rise from silence
//     "release": 0.01                // optional: seconds each note takes to fall back to silence
//   }
// Attack and release shape every note (so notes do not click); when a note is shorter than both
// together they shrink in proportion.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tatami {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    float hz = 0;       // 0: a rest
    float seconds = 0;  // > 0
};

struct Recipe {
    Wave wave = Wave::Sine;
    float volume = 0.5f;
    std::vector<Note> notes;
    bool loop = false;
    float attack = 0.005f;  // seconds
    float release = 0.01f;  // seconds
};

// Reads a recipe from JSON text; `name` names it in the message ("data/sounds/unlock.json").
// Returns false with `error` = "NAME: /notes/2/1: ..." when the recipe is bad.
bool parse_recipe(std::string_view text, const std::string& name, Recipe& out, std::string& error);
// The same from a file.
bool read_recipe(const std::filesystem::path& file, Recipe& out, std::string& error);

// Samples of the whole clip at `rate` per second: each note lasts round(seconds * rate).
std::size_t sample_count(const Recipe& r, int rate);
// Mono samples in -volume .. volume. Deterministic: the same recipe always gives the same samples.
std::vector<float> synthesise(const Recipe& r, int rate);

}  // namespace tatami
