#include "player/text_label.h"

#include "platform/scene/engine.h"

namespace tatami {

namespace player {
std::string text_picture_name(std::string_view key, Language l, TextSize s) {
    std::string id = std::string("text/") + kLanguageCode[l];
    if (s != kText100) id += "-" + std::to_string(kTextPercent[s]);
    std::size_t from = id.size() + 1;
    id += "/" + std::string(key);
    for (std::size_t i = from; i < id.size(); ++i)
        if (id[i] == '.') id[i] = '/';
    return id;
}

const Picture* text_picture(Engine& e, std::string_view key, Language l, TextSize s) {
    if (s != kText100)
        if (const Picture* p = e.pictures().get(text_picture_name(key, l, s))) return p;
    return e.pictures().get(text_picture_name(key, l));
}

void TextChoice::bind(Engine& e) {
    e_ = &e;
    language_ = e.services().prefs.key(kLanguageKey);
    size_ = e.services().prefs.key(kTextSizeKey);
}

// Before bind (an operation called ahead of its behaviour's start): the system's language, 100 %.
Language TextChoice::language() const {
    return e_ ? player::language(e_->services().prefs, language_) : system_language();
}
TextSize TextChoice::size() const {
    return e_ ? text_size(e_->services().prefs, size_) : kText100;
}

void TextPictures::load(Engine& e, std::string_view key) {
    for (int s = 0; s < kTextSizes; ++s)
        for (int l = 0; l < kLanguages; ++l)
            at[s][l] = text_picture(e, key, static_cast<Language>(l), static_cast<TextSize>(s));
}
}  // namespace player

void TextLabel::describe(TypeBuilder<TextLabel>& t) {
    t.field("text", &TextLabel::text);
}

// Pictures are interned while the scene loads, so the window rasterises them with the scene's
// others even for a label that is hidden until later.
void TextLabel::awake() {
    pictures_.load(engine(), text);
    choice_.bind(engine());
}

void TextLabel::start() {
    update(0);
}

void TextLabel::update(float) {
    const Picture* p = pictures_.get(choice_);
    if (p && object()) object()->set_picture(p);
}

}  // namespace tatami
