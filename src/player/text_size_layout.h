#pragma once
// TextSizeLayout: where an object stands and how large it is at each text size. The scene data's
// own place and size are the 100 % ones; `At130` and `At160` give "x y" (the local position) or
// "x y w h" (and the image's drawn size, which a control of the image's size follows) and, after
// them, the picture to show at that size instead of the scene's ("art/player/row_160"); empty: as
// at 100 %.
// The words are parsed and the pictures looked up when the scene loads; each frame only compares
// the text size with the one applied. A text picture's box at each size is the string's box in
// data/strings/layout.json at that size ("at"), so a text object's w h there are that box.
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "player/text_label.h"

namespace tatami {

class TextSizeLayout : public Behaviour {
  public:
    static void describe(TypeBuilder<TextSizeLayout>& t);
    std::string At130, At160;

    void awake() override;
    void start() override;
    void update(float dt) override;

    struct Place {
        float x = 0, y = 0, w = 0, h = 0;
        const Picture* picture = nullptr;  // none: the picture stays whatever shows it
    };
    // "x y [w h] [picture]" read into `out` (a size not given stays as `out` has it); false, and a
    // message in `why`, when the words are not that.
    static bool parse(Engine& e, const std::string& text, Place& out, std::string& why);

  private:
    void apply(player::TextSize s);
    Place at_[player::kTextSizes];
    bool control_follows_ = false;
    int applied_ = -1;
    player::TextChoice choice_;
};

}  // namespace tatami
