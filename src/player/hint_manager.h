#pragma once
// HintManager: the hint control beside the bar. A tap opens the hint panel on the first hint of
// data/hints.json that applies to the progress record now, at its first layer (where to look);
// each tap on "Show more" reveals the next layer (what it needs, then the solution). The hints
// read the managers' flags and change nothing of the game. With hints turned off in the
// settings the control is not shown.
#include <cstdint>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "player/hint_data.h"
#include "player/language.h"
#include "player/text_label.h"

namespace tatami {

class HintManager : public Behaviour {
  public:
    static void describe(TypeBuilder<HintManager>& t);
    ObjRef Hint_Button;         // the control beside the bar
    ObjRef Hint_Panel;          // the panel, shown while a hint is read
    ObjRef Hint_Layer;          // which layer this is
    ObjRef Hint_Text;           // the layer's text
    ObjRef Hint_More;           // reveals the next layer; hidden at the last
    std::int32_t layer_In = 0;  // the layer on show: 0 where, 1 what, 2 how; not saved

    void start() override;
    void update(float dt) override;

    void Push_Hint();
    void Push_Hint_More();
    void Push_Hint_Close();

    // The first hint that applies now (index into hints()), or -1.
    int current() const;
    const std::vector<player::Hint>& hints() const { return data_.hints; }
    // The hint on the panel (index into hints()); -1 for the "hints are off" note.
    int shown() const { return shown_; }

    // The address of an integer field named "Manager.field" of the running scenes, or nullptr.
    static std::int32_t* resolve_flag(Engine& e, std::string_view flag);

    bool unreadable() const { return unreadable_; }  // the hints file could not be used

  private:
    struct Resolved {
        std::vector<const std::int32_t*> needs, unless;
        const std::int32_t* done = nullptr;
        player::TextPictures text[3];
    };
    void show();
    player::HintData data_;
    std::vector<Resolved> resolved_;
    player::TextPictures layer_title_[3];
    player::TextPictures off_;
    player::TextPictures none_;             // hints on, but none applies
    player::TextPictures unreadable_text_;  // the hints file could not be used
    player::TextChoice choice_;
    bool unreadable_ = false;
    bool hints_on_ = true;  // when the panel was opened
    int shown_ = -1;        // the hint on the panel; -1: the "hints are off" note
    KeyId hints_key_ = 0;
};

}  // namespace tatami
