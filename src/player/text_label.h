#pragma once
// TextLabel: an object whose picture is a string in the player's language. Its field `text` is a
// key of data/strings/<lang>.json ("ui.hint"); the pictures are data/pictures/text/<lang>/ui/hint,
// drawn by tools/gen_text.py, and the object's image size in the scene data is the string's box.
// The label follows the language setting on every frame it is visible.
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "player/language.h"

namespace tatami {

class Engine;

namespace player {
// The text picture of `key` in language `l` ("text/ja/ui/hint"), or nullptr when none is drawn.
const Picture* text_picture(Engine& e, std::string_view key, Language l);
}  // namespace player

class TextLabel : public Behaviour {
  public:
    static void describe(TypeBuilder<TextLabel>& t);
    std::string text;  // the string's key

    void awake() override;
    void start() override;
    void update(float dt) override;

  private:
    const Picture* pictures_[player::kLanguages] = {};
    KeyId language_key_ = 0;
};

}  // namespace tatami
