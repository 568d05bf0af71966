#pragma once
// Sound through SDL_mixer. Every recipe of data/sounds is synthesised once at start-up into a chunk
// in the device's own format; one-shot clips play on the free channels, the music loops on a
// channel of its own. Without an audio device the game runs silently and says so once.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/picture.h"

struct Mix_Chunk;

namespace tatami {

class MixerAudio : public Audio {
  public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Reads every recipe under `clips.dir()` (interning each clip, so ids stay stable), opens the
    // device and synthesises the clips. A bad recipe goes to `errors` ("FILE: /notes/0/1: ...") and
    // makes it return false; no device is not an error (silent() then says so).
    bool open(ClipTable& clips, std::vector<std::string>& errors);
    bool silent() const { return !device_; }

    void play(const Clip* clip) override;
    void set_music(const Clip* clip) override;

  private:
    struct Sound {
        std::vector<unsigned char> bytes;  // the chunk plays from these
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunk(const Clip* clip) const;

    std::vector<Sound> sounds_;  // by clip id
    bool device_ = false;
    const Clip* music_ = nullptr;
};

}  // namespace tatami
