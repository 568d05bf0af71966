#pragma once
// The accessible list: what is on screen now, in words. A heading (the view or the open panel) and
// one sentence about it, the words of the clue it shows, the open panel's text (the hint's layer,
// the item close-up's name and line), and a button for every control that takes a tap now, named
// for what it is and, for a puzzle part or a setting, its state ("dial 2: moon", "slot 3: blue
// doll, selected"). The buttons come from the hit test's own list of tappable controls, and
// activating one taps its control at the centre through the same hit test as a finger, so the
// list can never do what a tap could not.
//
// The browser mirrors it as HTML over the canvas; the window steps through it with Tab and shows
// the current name in a band. refresh() is called once a frame and costs a few compares unless
// something drawn or the language changed; only then does it build the list again.
#include <cstdint>
#include <string>
#include <vector>

#include "access/words.h"
#include "platform/scene/engine.h"

namespace tatami::access {

struct Button {
    ObjRef obj;
    std::string name;
};

struct Screen {
    std::string heading;  // "the desk", "hint", "title screen"
    std::string line;     // one sentence about it; may be empty
    std::string clue;     // the clue this view shows, in words; may be empty
    std::string panel;    // the open panel's text; may be empty
    std::vector<Button> buttons;
    bool operator==(const Screen& o) const;
};

// What a control is called in language `l`, without its state; empty when the words have no name
// for it (the lint requires one for every control a tap can reach).
std::string control_name(const Words& w, player::Language l, const SceneObject& o);
// The words of the clue view `view` shows now, or empty; `e` holds the running game scene.
std::string clue_words(const Words& w, player::Language l, Engine& e, std::string_view view);
// The clues the accessible list describes: the views (and item close-ups, "item.38") that show one.
const std::vector<std::string_view>& clue_views();

class ScreenReader {
  public:
    explicit ScreenReader(const Words& w) : words_(w) {}
    // Builds the list again when something drawn, the scene or the language moved on since the
    // last call; true when its words changed. announcement() then says what changed.
    bool refresh(Engine& e);
    const Screen& screen() const { return screen_; }
    // What changed at the last refresh that returned true, for a live region: "found: small key",
    // "the red chest opens", a new view's name, the hint's next layer, a dial's new face.
    const std::string& announcement() const { return said_; }
    // Counts the refreshes that changed the words: an activation names the list it was read from.
    std::uint64_t generation() const { return generation_; }
    // Taps button i's control at its centre, as a finger would, when it takes a tap there now.
    bool activate(Engine& e, std::size_t i) const;
    player::Language language() const { return lang_; }

  private:
    struct Progress {
        std::string view;
        std::int32_t have[31] = {};
        std::int32_t open[26] = {};
    };
    void build(Engine& e, Screen& out, Progress& p) const;
    void heading(Engine& e, Screen& out) const;
    void buttons(Engine& e, Screen& out) const;
    std::string state_of(Engine& e, const SceneObject& o) const;
    std::string announce(const Screen& was, const Progress& before, const Screen& now,
                         const Progress& after) const;

    const Words& words_;
    player::Language lang_ = player::kEnglish;
    Screen screen_;
    Progress progress_;
    std::string said_;
    std::uint64_t generation_ = 0;
    std::uint64_t seen_rev_ = ~std::uint64_t{0}, seen_loads_ = ~std::uint64_t{0};
    int seen_lang_ = -1;
    KeyId language_key_ = 0;
    bool have_key_ = false;
};

}  // namespace tatami::access
