#include "player/text_label.h"

#include "platform/scene/engine.h"

namespace tatami {

namespace player {
const Picture* text_picture(Engine& e, std::string_view key, Language l) {
    std::string id = std::string("text/") + kLanguageCode[l] + "/" + std::string(key);
    for (std::size_t i = 5 + 3; i < id.size(); ++i)
        if (id[i] == '.') id[i] = '/';
    return e.pictures().get(id);
}
}  // namespace player

void TextLabel::describe(TypeBuilder<TextLabel>& t) {
    t.field("text", &TextLabel::text);
}

// Pictures are interned while the scene loads, so the window rasterises them with the scene's
// others even for a label that is hidden until later.
void TextLabel::awake() {
    for (int l = 0; l < player::kLanguages; ++l)
        pictures_[l] = player::text_picture(engine(), text, static_cast<player::Language>(l));
    language_key_ = services().prefs.key(player::kLanguageKey);
}

void TextLabel::start() {
    update(0);
}

void TextLabel::update(float) {
    const Picture* p = pictures_[player::language(services().prefs, language_key_)];
    if (p && object()) object()->set_picture(p);
}

}  // namespace tatami
