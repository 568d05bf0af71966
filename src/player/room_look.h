#pragma once
// RoomLook: a view drawn as the player left it. The objects of Look_Go (pictures laid over a view:
// the red chest open in the alcove, the shoji slid aside, the candles lit) are shown while `flag`
// is 1 (always, where it is empty), and `also` is 1 where it is named, and `unless` is not 1 where it
// is named; hidden otherwise. `flag` may name a list's entry ("ItemManager.Kokesi_In[1]": what the
// middle doll stand holds), and `value` what it must hold for the look to show (1 unless named) (a sign where
// a tap is wanted, gone once the tap has done its work). The flags are the rules' own fields
// ("MoveManager.t1open", "ItemManager.nezi_In"), read every frame, so a look follows a change on the frame
// after it, a load and a new game included. Only what is drawn changes: no rule's object, control or field.
#include <cstdint>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/field_type.h"
#include "platform/scene/registry.h"

namespace tatami {

class RoomLook : public Behaviour {
  public:
    static void describe(TypeBuilder<RoomLook>& t);
    std::string flag;        // "Manager.field": shown while it is 1; empty: shown but for `unless`
    std::string also;        // optional: and while this one is 1 too
    std::string unless;      // optional: but not while this one is 1
    std::int32_t value = 1;  // what `flag` holds while the look shows
    ObjectList Look_Go;

    void start() override;
    void update(float dt) override;
    bool holds() const;

  private:
    const std::int32_t* flag_ = nullptr;
    const IntList* flag_list_ = nullptr;  // `flag` names an entry of this list
    std::size_t flag_at_ = 0;
    const std::int32_t* also_ = nullptr;
    const std::int32_t* unless_ = nullptr;
};

}  // namespace tatami
