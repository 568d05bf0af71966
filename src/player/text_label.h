#pragma once
// TextLabel: an object whose picture is a string in the player's language and text size. Its field
// `text` is a key of data/strings/<lang>.json ("ui.hint"); the pictures are
// data/pictures/text/<lang>/ui/hint (and text/<lang>-130/..., -160/ for the strings the text-size
// setting enlarges), drawn by tools/gen_text.py; the object's image size in the scene data is the
// string's box at 100 % (a TextSizeLayout on it gives the larger boxes). The label follows the
// language and the text size on every frame.
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "player/language.h"

namespace tatami {

class Engine;

namespace player {
// The picture id of `key` in language `l` at text size `s` ("text/ja/ui/hint", "text/ja-160/ui/hint").
std::string text_picture_name(std::string_view key, Language l, TextSize s = kText100);
// The text picture of `key` in language `l` at text size `s`, or nullptr when none is drawn. A string
// the text-size setting does not cover has only its 100 % picture, which every size then shows.
const Picture* text_picture(Engine& e, std::string_view key, Language l, TextSize s = kText100);

// The player's language and text size, read each frame from the settings (two integer reads).
class TextChoice {
  public:
    void bind(Engine& e);
    Language language() const;
    TextSize size() const;

  private:
    Engine* e_ = nullptr;
    KeyId language_ = 0, size_ = 0;
};

// A string's pictures in every language and text size, looked up once (when a scene loads).
struct TextPictures {
    const Picture* at[kTextSizes][kLanguages] = {};
    void load(Engine& e, std::string_view key);
    const Picture* get(const TextChoice& c) const { return at[c.size()][c.language()]; }
};
}  // namespace player

class TextLabel : public Behaviour {
  public:
    static void describe(TypeBuilder<TextLabel>& t);
    std::string text;  // the string's key

    void awake() override;
    void start() override;
    void update(float dt) override;

  private:
    player::TextPictures pictures_;
    player::TextChoice choice_;
};

}  // namespace tatami
