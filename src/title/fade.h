#pragma once
// The fade overlays. Each drives the alpha of its own object's image from a clock that runs only
// while the object is visible (the engine updates visible objects only), starting the first time
// the object is shown. Neither stops, clamps or hides itself: the alpha keeps moving past 0 or 1
// and drawing clamps it.
#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

// Fade-in: alpha = time / fadetime with time counting down from fadetime.
class fadein : public Behaviour {
  public:
    static void describe(TypeBuilder<fadein>& t);
    float time = 0;      // seconds, the fade clock
    float fadetime = 0;  // seconds, the length of the fade; the scene gives it, above 0
    void start() override;
    void update(float dt) override;

  private:
    SceneObject* image_ = nullptr;  // the own object when it has an image, found at start
};

// Fade-out: alpha = time / fadetime with time counting up from 0.
class fadeout : public Behaviour {
  public:
    static void describe(TypeBuilder<fadeout>& t);
    float time = 0;
    float fadetime = 0;
    void start() override;
    void update(float dt) override;

  private:
    SceneObject* image_ = nullptr;
};

}  // namespace tatami
