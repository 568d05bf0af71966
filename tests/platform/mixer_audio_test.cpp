// The sound backend on SDL's dummy audio driver: every recipe synthesised (in the background, or on
// first use, the device opened at once or when told), one-shot clips on the free voices, the music looping on
// its own voice until it is taken away or changed, silence without a device, and a bad recipe named.
#ifdef TATAMI_HAVE_WINDOW
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tatami {
namespace {

std::filesystem::path dir(const char* name) {
    return std::filesystem::path(TATAMI_TEST_DATA).parent_path() / "platform" / "data" / name;
}

struct Mixer : ::testing::Test {
    ClipTable clips{dir("sounds"), ".json"};
    Mixer() { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }
    ~Mixer() override {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        SDL_Quit();
    }
};

TEST_F(Mixer, PlaysClipsAndLoopsTheMusicOnItsOwnChannel) {
    std::vector<std::string> errors;
    {
        MixerAudio audio;
        ASSERT_TRUE(audio.open(clips, errors));
        ASSERT_FALSE(audio.silent()) << SDL_GetError();
        const Clip* tick = clips.find("tick");
        const Clip* tune = clips.find("tune");
        const Clip* other = clips.find("other");
        ASSERT_TRUE(tick && tune && other);  // opening interned every recipe

        audio.play(tick);
        EXPECT_EQ(audio.music_playing(), nullptr);  // never on the music's voice
        EXPECT_GE(audio.playing(), 1);

        audio.set_music(tune);
        EXPECT_EQ(audio.music_playing(), tune);
        audio.set_music(tune);  // the same clip each frame: left playing
        EXPECT_EQ(audio.music_playing(), tune);
        audio.set_music(other);  // another: the first stops, the other starts
        EXPECT_EQ(audio.music_playing(), other);
        audio.set_music(nullptr);  // none: silence
        EXPECT_EQ(audio.music_playing(), nullptr);
    }
    EXPECT_TRUE(errors.empty());
}

// Without threads (the browser build) nothing is synthesised at open: a clip is made the first time
// it plays, the rest one at a time in idle time; the music too on first use.
TEST_F(Mixer, OnFirstUseMakesEachClipWhenItIsFirstPlayed) {
    std::vector<std::string> errors;
    MixerAudio audio;
    ASSERT_TRUE(audio.open(clips, errors, MixerAudio::Synthesis::OnFirstUse));
    ASSERT_FALSE(audio.silent()) << SDL_GetError();
    EXPECT_EQ(audio.prepared(), 0);
    audio.play(clips.find("tick"));
    EXPECT_EQ(audio.prepared(), 1);
    EXPECT_GE(audio.playing(), 1);
    audio.play(clips.find("tick"));  // made once
    EXPECT_EQ(audio.prepared(), 1);
    audio.set_music(clips.find("tune"));
    EXPECT_EQ(audio.prepared(), 2);
    EXPECT_EQ(audio.music_playing(), clips.find("tune"));
    int more = 0;
    while (audio.prepare_one()) ++more;
    EXPECT_GT(more, 0);
    EXPECT_EQ(audio.prepared(), 2 + more);
    EXPECT_FALSE(audio.prepare_one());
}

// The browser opens its audio once its first frame is on screen: until then no device is open, a
// clip asked for is dropped and the music asked for waits; the device then starts that music.
TEST_F(Mixer, LaterOpensTheDeviceWhenToldAndStartsTheMusicAskedForMeanwhile) {
    std::vector<std::string> errors;
    MixerAudio audio;
    ASSERT_TRUE(audio.open(clips, errors, MixerAudio::Synthesis::Later));
    EXPECT_TRUE(audio.silent());  // not open yet (and no wait for it)
    audio.play(clips.find("tick"));
    audio.set_music(clips.find("tune"));
    EXPECT_EQ(audio.playing(), 0);
    EXPECT_EQ(audio.music_playing(), nullptr);
    EXPECT_EQ(audio.prepared(), 0);
    audio.start_device();
    ASSERT_FALSE(audio.silent()) << SDL_GetError();
    EXPECT_EQ(audio.music_playing(), clips.find("tune"));
    audio.play(clips.find("tick"));
    EXPECT_GE(audio.playing(), 1);
    audio.start_device();  // once only: what plays goes on
    EXPECT_EQ(audio.music_playing(), clips.find("tune"));
    EXPECT_GE(audio.playing(), 1);
}

// The game scene asks for its music in its first frame and then rests, so music asked for while
// the device is still opening is started by the audio's thread once it is open.
TEST_F(Mixer, MusicAskedForWhileTheDeviceOpensStartsOnceItIsOpen) {
    std::vector<std::string> errors;
    MixerAudio audio;
    ASSERT_TRUE(audio.open(clips, errors, MixerAudio::Synthesis::Background));
    audio.set_music(clips.find("tune"));  // before the thread has opened the device
    audio.finish();
    ASSERT_FALSE(audio.silent()) << SDL_GetError();
    EXPECT_EQ(audio.music_playing(), clips.find("tune"));
    EXPECT_EQ(audio.prepared(), 3);       // and every clip made
    audio.set_music(clips.find("tune"));  // the same again: left playing
    EXPECT_EQ(audio.music_playing(), clips.find("tune"));
}

TEST_F(Mixer, WithoutADeviceItIsSilentAndStillReadsTheRecipes) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    MixerAudio audio;
    std::vector<std::string> errors;
    EXPECT_TRUE(audio.open(clips, errors));
    EXPECT_TRUE(audio.silent());
    ASSERT_NE(clips.find("tick"), nullptr);
    audio.play(clips.find("tick"));  // nothing, and no crash
    audio.set_music(clips.find("tune"));
    audio.set_music(nullptr);
}

TEST_F(Mixer, ABadRecipeIsAnErrorNamingItsFile) {
    ClipTable bad(dir("badsounds"), ".json");
    MixerAudio audio;
    std::vector<std::string> errors;
    EXPECT_FALSE(audio.open(bad, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (dir("badsounds") / "bad.json").string() +
                             ": /notes/0/1: must be a positive number of seconds");
    EXPECT_NE(bad.find("good"), nullptr);  // the good one is still there
}

}  // namespace
}  // namespace tatami
#endif
