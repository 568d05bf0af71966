#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/audio/synth.h"

namespace tatami {
namespace {

constexpr int kMusicChannel = 0;  // reserved: Mix_PlayChannel(-1, ...) never picks it
constexpr int kChannels = 16;

}  // namespace

MixerAudio::~MixerAudio() {
    if (!device_) return;
    Mix_HaltChannel(-1);
    for (Sound& s : sounds_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::open(ClipTable& clips, std::vector<std::string>& errors) {
    // Recipes first, device or not: a bad recipe is an error on every machine.
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(clips.dir(), ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::pair<const Clip*, Recipe>> recipes;
    bool ok = true;
    for (const auto& f : files) {
        Recipe r;
        std::string error;
        if (!read_recipe(f, r, error)) {
            errors.push_back(error);
            ok = false;
            continue;
        }
        if (const Clip* c = clips.get(f.stem().string())) recipes.emplace_back(c, std::move(r));
    }

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "tatami: no audio device (%s): playing without sound\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return ok;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS || channels < 1) {
        std::fprintf(
            stderr, "tatami: the audio device wants a sample format we do not make: playing without sound\n");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return ok;
    }
    device_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);

    for (auto& [clip, recipe] : recipes) {
        std::vector<float> mono = synthesise(recipe, rate);
        std::size_t id = static_cast<std::size_t>(clip->id);
        if (sounds_.size() <= id) sounds_.resize(id + 1);
        Sound& s = sounds_[id];
        s.bytes.resize(mono.size() * static_cast<std::size_t>(channels) * sizeof(std::int16_t));
        auto* out = reinterpret_cast<std::int16_t*>(s.bytes.data());
        for (float v : mono) {
            auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            for (int c = 0; c < channels; ++c) *out++ = sample;
        }
        s.chunk = Mix_QuickLoad_RAW(s.bytes.data(), static_cast<Uint32>(s.bytes.size()));
    }
    return ok;
}

Mix_Chunk* MixerAudio::chunk(const Clip* clip) const {
    if (!device_ || !clip) return nullptr;
    std::size_t id = static_cast<std::size_t>(clip->id);
    return id < sounds_.size() ? sounds_[id].chunk : nullptr;
}

void MixerAudio::play(const Clip* clip) {
    if (Mix_Chunk* c = chunk(clip)) Mix_PlayChannel(-1, c, 0);  // all busy: this one is dropped
}

void MixerAudio::set_music(const Clip* clip) {
    if (clip == music_) return;
    music_ = clip;
    if (!device_) return;
    Mix_HaltChannel(kMusicChannel);
    if (Mix_Chunk* c = chunk(clip)) Mix_PlayChannel(kMusicChannel, c, -1);
}

}  // namespace tatami
