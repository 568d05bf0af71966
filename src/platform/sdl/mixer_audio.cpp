#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tatami {
namespace {

constexpr int kMusicChannel = 0;  // reserved: Mix_PlayChannel(-1, ...) never picks it
constexpr int kChannels = 16;

}  // namespace

MixerAudio::~MixerAudio() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (!up()) return;
    Mix_HaltChannel(-1);
    for (std::size_t i = 0; i < count_; ++i)
        if (sounds_[i].chunk) Mix_FreeChunk(sounds_[i].chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::open(ClipTable& clips, std::vector<std::string>& errors, Synthesis how) {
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
    for (auto& [clip, recipe] : recipes) count_ = std::max(count_, static_cast<std::size_t>(clip->id) + 1);
    sounds_ = std::make_unique<Sound[]>(count_);
    for (auto& [clip, recipe] : recipes) {
        Sound& s = sounds_[static_cast<std::size_t>(clip->id)];
        s.recipe = std::move(recipe);
        s.known = true;
    }

    if (how == Synthesis::Background && kAudioThreads)
        thread_ = std::thread([this] { background(); });
    else
        open_device();
    return ok;
}

void MixerAudio::open_device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "tatami: no audio device (%s): playing without sound\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_.store(kNoDevice, std::memory_order_release);
        device_.notify_all();
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    if (format != AUDIO_S16SYS || channels_ < 1) {
        std::fprintf(
            stderr, "tatami: the audio device wants a sample format we do not make: playing without sound\n");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_.store(kNoDevice, std::memory_order_release);
        device_.notify_all();
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    device_.store(kUp, std::memory_order_release);
    device_.notify_all();
}

void MixerAudio::background() {
    open_device();
    if (up()) {
        // The music the game asked for while the device was opening (a still scene asks only once).
        std::lock_guard<std::mutex> hold(music_lock_);
        if (!music_live_.load(std::memory_order_relaxed)) start_music(music_.load(std::memory_order_relaxed));
    }
    while (!stop_ && prepare_one()) {
    }
    // SDL keeps its error text in thread-local storage, which it frees by itself only for threads
    // it started: this one is ours.
    SDL_TLSCleanup();
}

void MixerAudio::start_music(const Clip* clip) {
    Mix_HaltChannel(kMusicChannel);
    if (Mix_Chunk* c = chunk(clip)) Mix_PlayChannel(kMusicChannel, c, -1);
    music_live_.store(true, std::memory_order_release);
}

bool MixerAudio::silent() const {
    device_.wait(kOpening, std::memory_order_acquire);
    return device_.load(std::memory_order_acquire) != kUp;
}

bool MixerAudio::make(Sound& s) {
    int none = kNone;
    if (!s.state.compare_exchange_strong(none, kBusy, std::memory_order_acq_rel)) return false;
    std::vector<float> mono = synthesise(s.recipe, rate_);
    s.bytes.resize(mono.size() * static_cast<std::size_t>(channels_) * sizeof(std::int16_t));
    auto* out = reinterpret_cast<std::int16_t*>(s.bytes.data());
    for (float v : mono) {
        auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels_; ++c) *out++ = sample;
    }
    s.chunk = Mix_QuickLoad_RAW(s.bytes.data(), static_cast<Uint32>(s.bytes.size()));
    ++prepared_;
    s.state.store(kMade, std::memory_order_release);
    s.state.notify_all();
    return true;
}

bool MixerAudio::prepare_one() {
    if (!up()) return false;
    for (std::size_t i = 0; i < count_; ++i)
        if (sounds_[i].known && sounds_[i].state.load(std::memory_order_acquire) == kNone && make(sounds_[i]))
            return true;
    return false;
}

Mix_Chunk* MixerAudio::chunk(const Clip* clip) {
    if (!clip || !up()) return nullptr;
    std::size_t id = static_cast<std::size_t>(clip->id);
    if (id >= count_ || !sounds_[id].known) return nullptr;
    Sound& s = sounds_[id];
    if (s.state.load(std::memory_order_acquire) != kMade) {
        make(s);                                         // not reached yet: made here, now
        s.state.wait(kBusy, std::memory_order_acquire);  // or being made: a few milliseconds
    }
    return s.chunk;
}

void MixerAudio::play(const Clip* clip) {
    if (Mix_Chunk* c = chunk(clip)) Mix_PlayChannel(-1, c, 0);  // all busy: this one is dropped
}

void MixerAudio::set_music(const Clip* clip) {
    // Every frame gives the same clip: no lock on that path.
    if (clip == music_.load(std::memory_order_relaxed) && music_live_.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> hold(music_lock_);
    if (clip == music_.load(std::memory_order_relaxed) && music_live_.load(std::memory_order_relaxed)) return;
    music_.store(clip, std::memory_order_relaxed);
    if (!up()) {
        music_live_.store(false, std::memory_order_relaxed);  // the thread starts it once the device is open
        return;
    }
    start_music(clip);
}

}  // namespace tatami
