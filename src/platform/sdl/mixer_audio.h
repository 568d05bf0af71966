#pragma once
// Sound straight through SDL's audio device: the game synthesises its own clips, so it mixes them
// itself in the device's callback (sixteen voices, the first kept for the music) and decodes no
// file; no sound library beyond SDL is loaded. Every recipe of data/sounds is read at open (a bad
// one is an error then), but the device and the samples wait for nothing else: where there are
// threads a thread of the audio's own opens the device (which can take 10-150 ms of probing) and
// synthesises every clip in the device's own rate and channels, while the window draws its first
// frame. A clip asked for before that thread reached it is synthesised at once on the caller's
// thread (a few milliseconds for the game's short clips), so a first play never waits for the
// whole set. Without threads (the browser build) the device opens once the page's first frame is
// on screen (start_device(): opening the page's audio takes a tenth of a second there) and each
// clip is synthesised on first use, or ahead of it by prepare_one() in the loop's idle time.
//
// One-shot clips play on the free voices (all busy: the new one is dropped), the music loops on
// its own voice. Without an audio device the game runs silently and says so once. Sounds asked for
// while the device is still opening (the first tenth of a second) are not played; the music asked
// for then starts as soon as it is open (the audio's thread starts it: a still scene does not ask
// again). In the browser the page's audio is suspended while nothing has played for a while, and
// resumed by the next sound.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/scene/picture.h"

namespace tatami {

// Whether clips are synthesised by a thread of their own; off where the build has no threads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kAudioThreads = false;
#else
inline constexpr bool kAudioThreads = true;
#endif

class MixerAudio : public Audio {
  public:
    enum class Synthesis {
        Background,  // a thread opens the device and synthesises every clip (where threads exist)
        OnFirstUse,  // the device opens in open(); each clip is made the first time it plays
        Later,       // as OnFirstUse, but the device opens at start_device() (the browser, once its
                     // first frame is on screen); until then sounds are dropped and the music waits
    };
    static constexpr int kVoices = 16;  // the music's and fifteen for one-shot clips

    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Reads every recipe under `clips.dir()` (interning each clip, so ids stay stable) and starts
    // the device and the synthesis as `how` says. A bad recipe goes to `errors` ("FILE: /notes/0/1:
    // ...") and makes it return false; no device is not an error (silent() then says so).
    bool open(ClipTable& clips, std::vector<std::string>& errors, Synthesis how);
    bool open(ClipTable& clips, std::vector<std::string>& errors) override {
        return open(clips, errors, kAudioThreads ? Synthesis::Background : Synthesis::Later);
    }
    // Later: opens the device now (once), and starts the music asked for meanwhile.
    void start_device();
    // Whether there is no device; waits for the device to open first.
    bool silent() const;
    // Synthesises one clip not made yet, on this thread; false once every clip is made (or there is
    // no device). For the idle time of a loop without threads.
    bool prepare_one();
    // Waits until the audio's thread has opened the device and synthesised every clip (tests).
    void finish() {
        if (thread_.joinable()) thread_.join();
    }
    // How many clips have been synthesised so far.
    int prepared() const { return prepared_.load(); }
    // Stops every voice where it is (the page hidden) and goes on from there.
    void pause(bool paused);

    // What sounds now: one-shot clips still playing, and the music's clip (nullptr: none).
    int playing() const;
    const Clip* music_playing() const;

    void play(const Clip* clip) override;
    void set_music(const Clip* clip) override;
    // pause(true) and pause(false), for the game going out of sight through Audio.
    void pause() override;
    void resume() override;

  private:
    struct Sound {
        Recipe recipe;
        const Clip* clip = nullptr;
        std::atomic<int> state{0};       // kNone, kBusy (being synthesised), kMade
        std::vector<std::int16_t> data;  // interleaved frames in the device's channels
    };
    struct Voice {
        const Sound* sound = nullptr;  // nullptr: free
        std::size_t at = 0;            // the next sample of sound->data
        bool loop = false;
    };
    static constexpr int kNone = 0, kBusy = 1, kMade = 2;
    enum Device { kOpening = 0, kUp = 1, kNoDevice = 2 };

    static void callback(void* self, Uint8* stream, int len);
    void mix(std::int16_t* out, std::size_t samples);
    void open_device();   // sets device_ to kUp or kNoDevice
    void background();    // the thread: the device, then every clip in turn
    bool make(Sound& s);  // synthesises s unless someone else is or has; true when this call did it
    const Sound* sound(const Clip* clip);
    bool up() const { return device_.load(std::memory_order_acquire) == kUp; }
    void start_music(const Clip* clip);  // under music_lock_, on an open device
    void wake();                         // the browser's audio resumed for a sound

    std::unique_ptr<Sound[]> sounds_;  // by clip id; never moves once open() has made it
    std::size_t count_ = 0;
    std::atomic<int> device_{kOpening};
    std::atomic<bool> stop_{false};
    std::atomic<int> prepared_{0};
    SDL_AudioDeviceID dev_ = 0;
    int rate_ = 0, channels_ = 0;
    Voice voices_[kVoices];            // under the device's lock (SDL_LockAudioDevice)
    std::vector<std::int32_t> sum_;    // the callback's scratch, sized at open
    std::atomic<int> quiet_calls_{0};  // callbacks in a row that had nothing to play
    std::thread thread_;
    std::mutex music_lock_;                    // the music voice: the game thread and the audio's
    std::atomic<const Clip*> music_{nullptr};  // what the game asked for last
    std::atomic<bool> music_live_{false};      // music_ plays (or is silence) on the open device
    bool later_ = false;                       // Later: start_device() has the device to open
};

}  // namespace tatami
