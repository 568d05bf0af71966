#pragma once
// Sound through SDL_mixer. Every recipe of data/sounds is read at open (a bad one is an error then),
// but the device and the samples wait for nothing else: where there are threads a thread of the
// audio's own opens the device (which can take 10-150 ms of probing) and synthesises every clip
// into a chunk in the device's own format, while the window draws its first frame. A clip asked
// for before that thread reached it is synthesised at once on the caller's thread (a few
// milliseconds for the game's short clips), so a first play never waits for the whole set. Without
// threads (the browser build) the device opens at once and each clip is synthesised on first use,
// or ahead of it by prepare_one() in the loop's idle time.
//
// One-shot clips play on the free channels, the music loops on a channel of its own. Without an
// audio device the game runs silently and says so once. Sounds asked for while the device is still
// opening (the first tenth of a second) are not played; the music asked for then starts as soon as
// it is open (the audio's thread starts it: a still scene does not ask again).
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/scene/picture.h"

struct Mix_Chunk;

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
    };
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Reads every recipe under `clips.dir()` (interning each clip, so ids stay stable) and starts
    // the device and the synthesis as `how` says. A bad recipe goes to `errors` ("FILE: /notes/0/1:
    // ...") and makes it return false; no device is not an error (silent() then says so).
    bool open(ClipTable& clips, std::vector<std::string>& errors,
              Synthesis how = kAudioThreads ? Synthesis::Background : Synthesis::OnFirstUse);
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

    void play(const Clip* clip) override;
    void set_music(const Clip* clip) override;

  private:
    struct Sound {
        Recipe recipe;
        bool known = false;
        std::atomic<int> state{0};         // kNone, kBusy (being synthesised), kMade
        std::vector<unsigned char> bytes;  // the chunk plays from these
        Mix_Chunk* chunk = nullptr;
    };
    static constexpr int kNone = 0, kBusy = 1, kMade = 2;
    enum Device { kOpening = 0, kUp = 1, kNoDevice = 2 };

    void open_device();   // sets device_ to kUp or kNoDevice
    void background();    // the thread: the device, then every clip in turn
    bool make(Sound& s);  // synthesises s unless someone else is or has; true when this call did it
    Mix_Chunk* chunk(const Clip* clip);
    bool up() const { return device_.load(std::memory_order_acquire) == kUp; }
    void start_music(const Clip* clip);  // under music_lock_, on an open device

    std::unique_ptr<Sound[]> sounds_;  // by clip id; never moves once open() has made it
    std::size_t count_ = 0;
    std::atomic<int> device_{kOpening};
    std::atomic<bool> stop_{false};
    std::atomic<int> prepared_{0};
    int rate_ = 0, channels_ = 0;
    std::thread thread_;
    std::mutex music_lock_;                    // the music channel: the game thread and the audio's
    std::atomic<const Clip*> music_{nullptr};  // what the game asked for last
    std::atomic<bool> music_live_{false};      // music_ plays (or is silence) on the open device
};

}  // namespace tatami
