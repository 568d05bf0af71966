// Clip synthesis: lengths, loops, envelopes, rests, noise, bad recipes, and the game's own recipes.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tatami {
namespace {

// Failure is recorded with EXPECT, since ASSERT cannot be used in a function that returns a value.
// The caller therefore carries on with whatever the parser left in r.
Recipe parse(const std::string& text) {
    Recipe r;
    std::string error;
    EXPECT_TRUE(parse_recipe(text, "t.json", r, error)) << error;
    return r;
}

// Covers samples from up to but not including to, with no bounds check: to must not exceed
// s.size(). An empty range gives 0.
float peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Synth, LengthIsEachNoteRoundedAtTheRate) {
    struct Case {
        const char* recipe;
        int rate;
        std::size_t samples;
    } cases[] = {
        {R"({"wave":"sine","volume":0.5,"notes":[[440,0.1]]})", 44100, 4410},
        {R"({"wave":"square","volume":0.5,"notes":[[440,0.1],[0,0.05],[660,0.2]]})", 8000, 800 + 400 + 1600},
        {R"({"wave":"saw","volume":0.5,"notes":[[440,0.00001]]})", 48000, 0},  // under half a sample
        {R"({"wave":"noise","volume":0.5,"notes":[[3000,1.5]]})", 22050, 33075},
    };
    for (const Case& c : cases) {
        // A count of 0 marks a recipe that must not parse. parse_recipe is never told the rate, so
        // the refusal rests on the 0.00001 seconds alone and the case's 48000 plays no part.
        if (c.samples == 0) {  // too short a note is refused, not silently empty
            Recipe r;
            std::string error;
            EXPECT_FALSE(parse_recipe(c.recipe, "t.json", r, error)) << c.recipe;
            continue;
        }
        Recipe r = parse(c.recipe);
        // The count worked out from the recipe and the buffer really made must agree. For the
        // square case at 8000 that is 800 + 400 + 1600, the rest taking its full time.
        EXPECT_EQ(sample_count(r, c.rate), c.samples) << c.recipe;
        EXPECT_EQ(synthesise(r, c.rate).size(), c.samples) << c.recipe;
    }
}

TEST(Synth, LoopAndEnvelopeFieldsAreReadWithDefaults) {
    Recipe plain = parse(R"({"wave":"sine","volume":0.2,"notes":[[262,0.4]]})");
    EXPECT_FALSE(plain.loop);
    EXPECT_FLOAT_EQ(plain.attack, 0.005f);
    EXPECT_FLOAT_EQ(plain.release, 0.01f);
    Recipe music = parse(R"({"wave":"triangle","volume":0.18,"loop":true,"attack":0.05,"release":0.1,
                            "notes":[[262,0.4],[294,0.4]]})");
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.wave, Wave::Triangle);
    EXPECT_FLOAT_EQ(music.attack, 0.05f);
    EXPECT_FLOAT_EQ(music.release, 0.1f);
    // A looping clip is one pass of its notes; the backend repeats it.
    EXPECT_EQ(sample_count(music, 1000), 800u);
}

TEST(Synth, EnvelopeRisesHoldsAndFalls) {
    // A square wave is always at +-volume, so the envelope is its absolute value.
    Recipe r = parse(R"({"wave":"square","volume":0.5,"attack":0.1,"release":0.2,"notes":[[50,1.0]]})");
    // At this rate a sample index is a time in milliseconds: the attack covers 0 to 100, the hold
    // runs to 800 and the release fills the last 200. Sample 50 is thus at 0.5 * 50 / 100 = 0.25.
    const int rate = 1000;
    std::vector<float> s = synthesise(r, rate);
    // Must stop the test on failure, because the fixed indexes below reach 999.
    ASSERT_EQ(s.size(), 1000u);
    EXPECT_FLOAT_EQ(s[0], 0.0f);                  // starts from silence
    EXPECT_NEAR(std::fabs(s[50]), 0.25f, 1e-3);   // half way up the attack
    EXPECT_NEAR(peak(s, 100, 800), 0.5f, 1e-6);   // held at the volume
    EXPECT_NEAR(std::fabs(s[900]), 0.25f, 0.01);  // half way down the release
    EXPECT_LT(std::fabs(s[999]), 0.005f);         // ends at silence
    // A note shorter than attack + release gets both shrunk in proportion: still silent at the ends.
    Recipe short_note =
        parse(R"({"wave":"square","volume":1,"attack":0.3,"release":0.3,"notes":[[50,0.1]]})");
    // 100 samples for a note asking for 600 of ramp: each ramp shrinks from 300 to 50. One step is
    // then 1/50 = 0.02, which the 0.03 tolerances on the peak and the last sample allow for.
    std::vector<float> t = synthesise(short_note, rate);
    EXPECT_FLOAT_EQ(t[0], 0.0f);
    EXPECT_NEAR(peak(t, 0, t.size()), 1.0f, 0.03);
    EXPECT_LT(std::fabs(t.back()), 0.03f);
}

TEST(Synth, RestsAreSilentAndNoiseIsRepeatableAndBounded) {
    // At 8000 each note is 800 samples: hiss, then the rest (pitch 0) from 800, then low noise
    // from 1600.
    Recipe r = parse(R"({"wave":"noise","volume":0.3,"notes":[[4000,0.1],[0,0.1],[200,0.1]]})");
    std::vector<float> a = synthesise(r, 8000), b = synthesise(r, 8000);
    EXPECT_EQ(a, b);
    EXPECT_GT(peak(a, 0, 800), 0.1f);
    EXPECT_LE(peak(a, 0, a.size()), 0.3f + 1e-6f);
    EXPECT_EQ(peak(a, 800, 1600), 0.0f);
    // A low noise "pitch" holds each value longer: fewer changes than the hiss before it.
    auto changes = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) n += a[i] != a[i - 1];
        return n;
    };
    // Both windows span 600 samples and keep clear of the default ramps, 40 samples up and 80
    // down, where the envelope alters even a held value. The last release starts at 2320, after
    // the window's end.
    EXPECT_LT(changes(1700, 2300), changes(100, 700) / 4);
}

TEST(Synth, BadRecipesNameTheFileAndThePlace) {
    // where is only the start of the expected message. In the paths, /notes/1/0 is the second
    // note's pitch and /notes/1/1 its seconds. Two notes of 100 s are refused at /notes, for their
    // total rather than for either one.
    struct Case {
        const char* recipe;
        const char* where;
    } cases[] = {
        {R"({"wave":"sine","volume":0.5,"notes":[[440,0.1]])", "t.json: not valid JSON"},
        {R"([1,2])", "t.json: a sound recipe must be a JSON object"},
        {R"({"wave":"organ","volume":0.5,"notes":[[440,0.1]]})", "t.json: /wave:"},
        {R"({"wave":"sine","volume":1.5,"notes":[[440,0.1]]})", "t.json: /volume:"},
        {R"({"wave":"sine","volume":0.5,"notes":[]})", "t.json: /notes:"},
        {R"({"wave":"sine","volume":0.5,"notes":[[440,0.1],[440]]})", "t.json: /notes/1:"},
        {R"({"wave":"sine","volume":0.5,"notes":[[440,0.1],[-5,0.1]]})", "t.json: /notes/1/0:"},
        {R"({"wave":"sine","volume":0.5,"notes":[[440,0.1],[440,0]]})", "t.json: /notes/1/1:"},
        {R"({"wave":"sine","volume":0.5,"notes":[[440,100],[440,100]]})", "t.json: /notes: "},
        {R"({"wave":"sine","volume":0.5,"loop":1,"notes":[[440,0.1]]})", "t.json: /loop:"},
        {R"({"wave":"sine","volume":0.5,"atack":0.1,"notes":[[440,0.1]]})", "t.json: /atack: unknown key"},
        {R"({"volume":0.5,"notes":[[440,0.1]]})", "t.json: needs a \"wave\""},
        {R"({"wave":"sine","notes":[[440,0.1]]})", "t.json: needs a \"volume\""},
    };
    for (const Case& c : cases) {
        Recipe r;
        std::string error;
        EXPECT_FALSE(parse_recipe(c.recipe, "t.json", r, error)) << c.recipe;
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.recipe << " gave: " << error;
    }
    Recipe r;
    std::string error;
    EXPECT_FALSE(read_recipe("/nonexistent/nothing.json", r, error));
    // Compared whole, unlike the cases above, so the system's own reason is part of what is
    // checked.
    EXPECT_EQ(error, "/nonexistent/nothing.json: cannot be read (No such file or directory)");
}

TEST(Synth, TheGamesRecipesAllRead) {
    int n = 0;
    // Each entry is read whatever its extension, so anything in the folder that is not a recipe
    // fails the test.
    for (auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(TATAMI_SOURCE_DATA) / "sounds")) {
        Recipe r;
        std::string error;
        EXPECT_TRUE(read_recipe(e.path(), r, error)) << error;
        EXPECT_GT(synthesise(r, 8000).size(), 0u) << e.path();
        ++n;
    }
    // Without this an empty folder would pass, the loop having checked nothing.
    EXPECT_GT(n, 0);
}

}  // namespace
}  // namespace tatami
