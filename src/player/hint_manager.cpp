/*
 * start() turns every flag name of the hints into the address of a manager's field and loads the
 * text pictures, so picking a hint later only reads integers. Push_Hint chooses the hint and keeps
 * it in shown_, Push_Hint_More moves layer_In on, and show() draws the panel from these two.
 * update() redraws an open panel each frame. data_.hints and resolved_ have the same length and
 * order, so one index serves both.
 */
#include "player/hint_manager.h"

#include "platform/scene/data_file.h"
#include "platform/scene/engine.h"
#include "player/text_label.h"

namespace tatami {

void HintManager::describe(TypeBuilder<HintManager>& t) {
    t.field("Hint_Button", &HintManager::Hint_Button)
        .field("Hint_Panel", &HintManager::Hint_Panel)
        .field("Hint_Layer", &HintManager::Hint_Layer)
        .field("Hint_Text", &HintManager::Hint_Text)
        .field("Hint_More", &HintManager::Hint_More)
        .field("layer_In", &HintManager::layer_In, FieldOpts{false})
        .op("Push_Hint", &HintManager::Push_Hint)
        .op("Push_Hint_More", &HintManager::Push_Hint_More)
        .op("Push_Hint_Close", &HintManager::Push_Hint_Close);
}

// Splits at the first dot: "MoveManager.t9open" looks for the object MoveManager, then for the
// first of its behaviours with an integer field t9open. The address points into that behaviour and
// is good only as long as it lives.
std::int32_t* HintManager::resolve_flag(Engine& e, std::string_view flag) {
    auto dot = flag.find('.');
    if (dot == std::string_view::npos) return nullptr;
    SceneObject* o = e.find(flag.substr(0, dot));
    if (!o) return nullptr;
    std::string_view field = flag.substr(dot + 1);
    for (auto& b : o->behaviours) {
        const FieldInfo* f = b->type().field(field);
        // The kind is tested before the cast, since a field of another type must not be read as an
        // int32.
        if (f && f->kind == FieldKind::Int) return static_cast<std::int32_t*>(f->ptr(*b));
    }
    return nullptr;
}

void HintManager::start() {
    // A file the game cannot use offers no hints, and says why (the lint lists every problem).
    std::vector<LoadIssue> issues;
    unreadable_ = !player::read_hints(engine().data_dir(), data_, issues);
    if (unreadable_) {
        // read_hints may have left some hints behind; clearing them keeps resolved_ empty, so
        // current() gives -1.
        data_.hints.clear();
        for (const LoadIssue& i : issues)
            if (!i.warning) say_once(i.text() + " (no hints are offered)");
    }
    resolved_.resize(data_.hints.size());
    for (std::size_t i = 0; i < data_.hints.size(); ++i) {
        const player::Hint& h = data_.hints[i];
        Resolved& r = resolved_[i];
        // Names that do not resolve are stored as nullptr, and current() decides what each means.
        for (const auto& f : h.needs) r.needs.push_back(resolve_flag(engine(), f));
        for (const auto& f : h.unless) r.unless.push_back(resolve_flag(engine(), f));
        if (!h.done.empty()) r.done = resolve_flag(engine(), h.done);
        for (int k = 0; k < 3; ++k) r.text[k].load(engine(), "hint." + h.id + "." + player::kLayers[k]);
    }
    for (int k = 0; k < 3; ++k) layer_title_[k].load(engine(), "hint.layer." + std::to_string(k + 1));
    off_.load(engine(), "hint.off");
    none_.load(engine(), "hint.none");
    unreadable_text_.load(engine(), "hint.unreadable");
    choice_.bind(engine());
    hints_key_ = services().prefs.key(player::kHintsKey);
    if (SceneObject* p = Hint_Panel.get()) p->set_shown(false);
}

// A flag counts as set only at exactly 1. One that did not resolve blocks the hint in `needs`, is
// passed over in `unless`, and as `done` leaves the step still to do. With done 0, needs 1 and
// unless 0 the hint is offered; once done is 1 the search moves to the next.
int HintManager::current() const {
    for (std::size_t i = 0; i < resolved_.size(); ++i) {
        const Resolved& r = resolved_[i];
        bool ok = !r.done || *r.done != 1;
        for (const std::int32_t* f : r.needs) ok = ok && f && *f == 1;
        for (const std::int32_t* f : r.unless) ok = ok && (!f || *f != 1);
        if (ok) return static_cast<int>(i);
    }
    return -1;
}

void HintManager::Push_Hint() {
    layer_In = 0;
    // "Turned off" only when they are: with hints on and none that applies (which the lint
    // proves never happens) the panel says to look around.
    hints_on_ = services().prefs.get(hints_key_, 1) == 1;
    // Chosen once per opening, so an open panel keeps its hint even if the flags change under it.
    shown_ = hints_on_ ? current() : -1;
    if (SceneObject* p = Hint_Panel.get()) p->set_shown(true);
    show();
}

void HintManager::Push_Hint_More() {
    // The notes have no layers, and 2 is the last index of text[3].
    if (shown_ < 0 || layer_In >= 2) return;
    ++layer_In;
    show();
}

void HintManager::Push_Hint_Close() {
    if (SceneObject* p = Hint_Panel.get()) p->set_shown(false);
}

void HintManager::show() {
    auto put = [](const ObjRef& r, const Picture* p) {
        if (SceneObject* o = r.get()) {
            o->set_shown(p != nullptr);
            if (p) o->set_picture(p);
        }
    };
    bool hint = shown_ >= 0 && shown_ < static_cast<int>(resolved_.size());
    put(Hint_Layer, hint ? layer_title_[layer_In].get(choice_) : nullptr);
    // The order matters: with hints turned off the panel says so even if the file is unreadable
    // too, and none_ is left for a readable file with no hint that applies.
    const Picture* text = hint          ? resolved_[shown_].text[layer_In].get(choice_)
                          : !hints_on_  ? off_.get(choice_)
                          : unreadable_ ? unreadable_text_.get(choice_)
                                        : none_.get(choice_);
    put(Hint_Text, text);
    if (SceneObject* m = Hint_More.get()) m->set_shown(hint && layer_In < 2);
}

void HintManager::update(float) {
    // Read each frame, so a change of the setting shows or hides the button at once.
    if (SceneObject* b = Hint_Button.get()) b->set_shown(services().prefs.get(hints_key_, 1) == 1);
    SceneObject* p = Hint_Panel.get();
    if (p && p->shown) show();  // follows a change of language
}

}  // namespace tatami
