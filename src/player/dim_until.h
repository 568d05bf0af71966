#pragma once
// DimUntil: a control that cannot act yet looks it. The objects of Dim_Go are drawn at `alpha`
// while the flag `flag` ("TitleManager.Date2", "MoveManager.t17open") is 0, and at full strength
// once it is not: Continue with no game to continue, the advertisement's remove control before the
// last lock, the selection frame while nothing is selected (alpha 0: parked beside the bar, it
// would look like an eleventh slot). Only the drawn alpha changes; the controls, the positions and
// what they do stay as they are.
#include <cstdint>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"

namespace tatami {

class DimUntil : public Behaviour {
  public:
    static void describe(TypeBuilder<DimUntil>& t);
    std::string flag;   // "Manager.field"
    ObjectList Dim_Go;  // drawn faded while the flag is 0
    float alpha = 0.4f;

    void start() override;
    void update(float dt) override;

  private:
    const std::int32_t* flag_ = nullptr;
};

}  // namespace tatami
