#include "title/fade.h"

#include <string>

namespace tatami {

namespace {

// A fade of no length would divide by zero every frame: the scene must give a length above 0.
template <class F>
void check_fadetime(const F& f, ValueProblems& p) {
    if (!(f.fadetime > 0))
        p.add("fadetime", "fadetime must be greater than 0 (the fade's length in seconds), got " +
                              std::to_string(f.fadetime));
}

SceneObject* with_image(SceneObject* o) {
    return o && o->has_image ? o : nullptr;
}

// The image keeps its red, green and blue; only alpha follows the clock, unclamped.
void set_alpha(SceneObject* image, float time, float fadetime) {
    if (image) image->set_alpha(time / fadetime);
}

}  // namespace

void fadein::describe(TypeBuilder<fadein>& t) {
    t.field("time", &fadein::time, {.scene = false})
        .field("fadetime", &fadein::fadetime)
        .validate(&check_fadetime);
}

void fadein::start() {
    time = fadetime;
    image_ = with_image(object());
}

void fadein::update(float dt) {
    time -= dt;
    set_alpha(image_, time, fadetime);
}

void fadeout::describe(TypeBuilder<fadeout>& t) {
    t.field("time", &fadeout::time, {.scene = false})
        .field("fadetime", &fadeout::fadetime)
        .validate(&check_fadetime);
}

void fadeout::start() {
    time = 0;
    image_ = with_image(object());
}

void fadeout::update(float dt) {
    time += dt;
    set_alpha(image_, time, fadetime);
}

}  // namespace tatami
