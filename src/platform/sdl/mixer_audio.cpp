#include "platform/sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tatami {
namespace {

constexpr int kMusicVoice = 0;         // one-shot clips never take it
constexpr int kRate = 44100;           // asked for; the device may give another
constexpr int kFramesPerCall = 1024;   // about 23 ms a callback at 44.1 kHz
constexpr double kQuietSeconds = 2.0;  // the browser's audio is suspended after this much silence

// The page's audio (SDL's AudioContext): suspended while nothing plays, so the browser's audio
// thread sleeps; resumed, through the page (which keeps it off while hidden), by the next sound.
// library_tatami.js has them.
#ifdef __EMSCRIPTEN__
extern "C" void tatami_audio_suspend();
extern "C" void tatami_audio_resume();
void suspend_page_audio() {
    tatami_audio_suspend();
}
void resume_page_audio() {
    tatami_audio_resume();
}
#else
void suspend_page_audio() {}
void resume_page_audio() {}
#endif

}  // namespace

MixerAudio::~MixerAudio() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (!up()) return;
    SDL_CloseAudioDevice(dev_);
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
        s.clip = clip;
    }

    if (how == Synthesis::Background && kAudioThreads)
        thread_ = std::thread([this] { background(); });
    else if (how == Synthesis::Later)
        later_ = true;
    else
        open_device();
    return ok;
}

void MixerAudio::start_device() {
    if (!later_) return;
    later_ = false;
    open_device();
    if (!up()) return;
    // The music the game asked for while the device was closed (a still scene asks only once).
    std::lock_guard<std::mutex> hold(music_lock_);
    if (!music_live_.load(std::memory_order_relaxed)) start_music(music_.load(std::memory_order_relaxed));
}

void MixerAudio::open_device() {
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;  // SDL converts when the device wants another format
    want.channels = 2;
    want.samples = kFramesPerCall;
    want.callback = &MixerAudio::callback;
    want.userdata = this;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (dev_ == 0 || have.channels < 1) {
        std::fprintf(stderr, "tatami: no audio device (%s): playing without sound\n", SDL_GetError());
        if (dev_ != 0) SDL_CloseAudioDevice(dev_);
        dev_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_.store(kNoDevice, std::memory_order_release);
        device_.notify_all();
        return;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    sum_.assign(static_cast<std::size_t>(have.samples) * static_cast<std::size_t>(channels_), 0);
    device_.store(kUp, std::memory_order_release);
    device_.notify_all();
    SDL_PauseAudioDevice(dev_, 0);
}

void MixerAudio::callback(void* self, Uint8* stream, int len) {
    static_cast<MixerAudio*>(self)->mix(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(len) / sizeof(std::int16_t));
}

// On the device's thread, under its lock: every voice added up, clipped to 16 bits.
void MixerAudio::mix(std::int16_t* out, std::size_t samples) {
    bool any = false;
    while (samples > 0) {
        std::size_t n = std::min(samples, sum_.size());
        std::fill(sum_.begin(), sum_.begin() + static_cast<std::ptrdiff_t>(n), 0);
        for (Voice& v : voices_) {
            std::size_t i = 0;
            while (v.sound && i < n) {
                const std::vector<std::int16_t>& d = v.sound->data;
                std::size_t take = std::min(n - i, d.size() - v.at);
                for (std::size_t k = 0; k < take; ++k) sum_[i + k] += d[v.at + k];
                i += take;
                v.at += take;
                any = true;
                if (v.at >= d.size()) {
                    v.at = 0;
                    if (!v.loop || d.empty()) v.sound = nullptr;
                }
            }
        }
        for (std::size_t k = 0; k < n; ++k)
            out[k] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[k], -32768, 32767));
        out += n;
        samples -= n;
    }
    int limit = std::max(1, static_cast<int>(kQuietSeconds * rate_ / kFramesPerCall));
    if (any)
        quiet_calls_.store(0, std::memory_order_relaxed);
    else if (quiet_calls_.fetch_add(1, std::memory_order_relaxed) + 1 == limit)
        suspend_page_audio();
}

void MixerAudio::wake() {
    if (quiet_calls_.exchange(0, std::memory_order_relaxed) > 0) resume_page_audio();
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
    const Sound* s = sound(clip);
    SDL_LockAudioDevice(dev_);
    voices_[kMusicVoice] = Voice{s, 0, true};
    SDL_UnlockAudioDevice(dev_);
    music_live_.store(true, std::memory_order_release);
    if (s) wake();
}

bool MixerAudio::silent() const {
    if (later_) return true;  // not opened yet
    device_.wait(kOpening, std::memory_order_acquire);
    return device_.load(std::memory_order_acquire) != kUp;
}

bool MixerAudio::make(Sound& s) {
    int none = kNone;
    if (!s.state.compare_exchange_strong(none, kBusy, std::memory_order_acq_rel)) return false;
    std::vector<float> mono = synthesise(s.recipe, rate_);
    s.data.resize(mono.size() * static_cast<std::size_t>(channels_));
    std::int16_t* out = s.data.data();
    for (float v : mono) {
        auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels_; ++c) *out++ = sample;
    }
    ++prepared_;
    s.state.store(kMade, std::memory_order_release);
    s.state.notify_all();
    return true;
}

bool MixerAudio::prepare_one() {
    if (!up()) return false;
    for (std::size_t i = 0; i < count_; ++i)
        if (sounds_[i].clip && sounds_[i].state.load(std::memory_order_acquire) == kNone && make(sounds_[i]))
            return true;
    return false;
}

const MixerAudio::Sound* MixerAudio::sound(const Clip* clip) {
    if (!clip || !up()) return nullptr;
    std::size_t id = static_cast<std::size_t>(clip->id);
    if (id >= count_ || !sounds_[id].clip) return nullptr;
    Sound& s = sounds_[id];
    if (s.state.load(std::memory_order_acquire) != kMade) {
        make(s);                                         // not reached yet: made here, now
        s.state.wait(kBusy, std::memory_order_acquire);  // or being made: a few milliseconds
    }
    return s.data.empty() ? nullptr : &s;
}

void MixerAudio::play(const Clip* clip) {
    const Sound* s = sound(clip);
    if (!s) return;
    SDL_LockAudioDevice(dev_);
    for (int i = kMusicVoice + 1; i < kVoices; ++i)
        if (!voices_[i].sound) {
            voices_[i] = Voice{s, 0, false};
            break;
        }  // all busy: this one is dropped
    SDL_UnlockAudioDevice(dev_);
    wake();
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

void MixerAudio::pause(bool paused) {
    if (up()) SDL_PauseAudioDevice(dev_, paused ? 1 : 0);
}

void MixerAudio::pause() {
    pause(true);
}

void MixerAudio::resume() {
    pause(false);
}

int MixerAudio::playing() const {
    if (!up()) return 0;
    SDL_LockAudioDevice(dev_);
    int n = 0;
    for (int i = kMusicVoice + 1; i < kVoices; ++i) n += voices_[i].sound != nullptr;
    SDL_UnlockAudioDevice(dev_);
    return n;
}

const Clip* MixerAudio::music_playing() const {
    if (!up()) return nullptr;
    SDL_LockAudioDevice(dev_);
    const Sound* s = voices_[kMusicVoice].sound;
    SDL_UnlockAudioDevice(dev_);
    return s ? s->clip : nullptr;
}

}  // namespace tatami
