#pragma once
// Sound: one-shot clips through a behaviour's sound source, and the music of whichever music
// object is visible. Clips are synthesised from recipes by the backend; the engine only names them.
#include <string>
#include <vector>

#include "platform/scene/picture.h"

namespace tatami {

class Audio {
  public:
    virtual ~Audio() = default;
    virtual void play(const Clip* clip) = 0;
    // The music to loop now; nullptr for silence. Called every frame; cheap when unchanged.
    virtual void set_music(const Clip* clip) = 0;
    // A presentation sound beside the rules' sounds (the dull click of a tap that does nothing). An
    // output plays it as any clip; the recording keeps it apart, so a replay hears the rules only.
    virtual void play_cue(const Clip* clip) { play(clip); }
    // Before the first scene: the output takes the game's clips (a backend reads their recipes;
    // a bad one goes to `errors` and makes it false). The stand-ins need nothing.
    virtual bool open(ClipTable& clips, std::vector<std::string>& errors) {
        (void)clips;
        (void)errors;
        return true;
    }
    // The game is out of sight (a hidden page): everything playing holds, and goes on at resume().
    virtual void pause() {}
    virtual void resume() {}
};

// A behaviour's sound source: plays one-shot clips; a missing clip or output plays nothing.
struct AudioSource {
    Audio* out = nullptr;
    void play(const Clip* clip) const {
        if (out && clip) out->play(clip);
    }
    void play_cue(const Clip* clip) const {
        if (out && clip) out->play_cue(clip);
    }
    explicit operator bool() const { return out != nullptr; }
};

// The player's sound settings in front of the real output: the effects and the music, each on or
// off. Off plays nothing (the music stops); on again, the music the frame asks for comes back.
class AudioGate : public Audio {
  public:
    explicit AudioGate(Audio* out) : out_(out) {}
    void play(const Clip* clip) override {
        if (out_ && sound_on) out_->play(clip);
    }
    void play_cue(const Clip* clip) override {
        if (out_ && sound_on) out_->play_cue(clip);
    }
    void set_music(const Clip* clip) override {
        if (out_) out_->set_music(music_on ? clip : nullptr);
    }
    bool sound_on = true;
    bool music_on = true;

  private:
    Audio* out_;
};

// Keeps the clips played, for replays and tests: the rules' sounds in `played`, the presentation
// sounds apart in `cues`.
class RecordingAudio : public Audio {
  public:
    RecordingAudio() {
        played.reserve(256);
        cues.reserve(64);
    }
    void play(const Clip* clip) override { played.push_back(clip); }
    void play_cue(const Clip* clip) override { cues.push_back(clip); }
    void set_music(const Clip* clip) override { music = clip; }
    std::vector<const Clip*> played;
    std::vector<const Clip*> cues;
    const Clip* music = nullptr;
};

}  // namespace tatami
