/*
 * Gives an object a different place, size and picture for each text size. awake() fills one Place
 * per size in at_, start() applies the current one, and update() calls apply() again when the size
 * is no longer applied_. awake() must run first, because the other two rely on at_ and on the
 * bound choice_.
 */
#include "player/text_size_layout.h"

#include <sstream>
#include <vector>

#include "platform/scene/data_file.h"
#include "platform/scene/engine.h"

namespace tatami {

void TextSizeLayout::describe(TypeBuilder<TextSizeLayout>& t) {
    t.field("At130", &TextSizeLayout::At130).field("At160", &TextSizeLayout::At160);
}

bool TextSizeLayout::parse(Engine& e, const std::string& text, Place& out, std::string& why) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // A word is a number only if nothing follows the digits, so "12px" is refused.
    auto number = [](const std::string& w, float& v) {
        std::istringstream n(w);
        return static_cast<bool>(n >> v) && n.peek() == EOF;
    };
    std::size_t i = 2;
    bool ok = words.size() >= 2 && number(words[0], out.x) && number(words[1], out.y);
    // A numeric third word means a size, otherwise it is taken as the picture. It is read into a
    // local because a failed read stores 0, which would wipe the width already in `out`.
    if (float w = 0; ok && words.size() >= 4 && number(words[2], w)) {
        ok = number(words[3], out.h) && w > 0 && out.h > 0;
        out.w = w;
        i = 4;
    }
    // i is the first unused word, and at most one may remain: "10 20 300 40 art/a" has five words
    // and i = 4, so it passes, while a sixth word fails.
    if (ok && i + 1 < words.size()) ok = false;
    if (!ok) {
        why = "\"" + text + "\" is not \"x y\" or \"x y w h\" (a width and height above 0), and a picture";
        return false;
    }
    if (i < words.size()) {
        out.picture = e.pictures().get(words[i]);
        if (!out.picture) {
            why = "no picture " + words[i];
            return false;
        }
    }
    return true;
}

// The 100 % place is the scene's own; a size without words stays there.
void TextSizeLayout::awake() {
    SceneObject* o = object();
    at_[0] = {o->pos.x, o->pos.y, o->image.w, o->image.h, nullptr};
    // Compared once, before any resize; a control that had its own size in the scene keeps it at
    // every text size.
    control_follows_ = o->control && o->control->rect.w == o->image.w && o->control->rect.h == o->image.h;
    const std::string* words[player::kTextSizes] = {nullptr, &At130, &At160};
    for (int s = 1; s < player::kTextSizes; ++s) {
        // Starting from the 100 % place lets "x y" alone keep the scene's width and height.
        at_[s] = at_[0];
        if (words[s]->empty()) continue;
        std::string why;
        if (!parse(engine(), *words[s], at_[s], why))
            say_once(o->name + ": TextSizeLayout.At" + std::to_string(player::kTextPercent[s]) + ": " + why);
    }
    // The scene's picture is needed to return to 100 %. With no picture at either larger size it
    // stays null, and apply() leaves the picture to whatever else sets it.
    if (at_[1].picture || at_[2].picture) at_[0].picture = o->image.picture;
    choice_.bind(engine());
}

void TextSizeLayout::start() {
    apply(choice_.size());
}

void TextSizeLayout::update(float) {
    if (choice_.size() != applied_) apply(choice_.size());
}

void TextSizeLayout::apply(player::TextSize s) {
    applied_ = s;
    SceneObject* o = object();
    const Place& p = at_[s];
    o->set_pos(p.x, p.y, o->pos.z);
    if (o->image.w != p.w || o->image.h != p.h) {
        o->image.w = p.w;
        o->image.h = p.h;
        if (control_follows_) {
            o->control->rect.w = p.w;
            o->control->rect.h = p.h;
        }
        ++o->changes->layout;
    }
    if (p.picture) o->set_picture(p.picture);
}

}  // namespace tatami
