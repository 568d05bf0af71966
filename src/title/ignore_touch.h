#pragma once
// IgnoreTouch: a control whose hit test never takes a tap, so taps reach the controls behind it
// (the fade walls lie over the title's buttons).
#include "platform/scene/object.h"

namespace tatami {

class IgnoreTouch : public Control {
  public:
    bool hit(float, float) const override { return false; }
};

}  // namespace tatami
