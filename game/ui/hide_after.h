#pragma once
// Hides its object a while after it was shown: pop-up labels such as the "+100" of a health pickup,
// which the pickups only switch on. The label's colour fades out over the last half second and is
// whole again each time the label is shown.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class HideAfter : public engine::Component {
 public:
  GW_REFLECT(HideAfter);

  float seconds = 1.5f;  // game time from being shown to being hidden

  void created() override;
  void activated() override;
  void frame() override;

 private:
  void setAlpha(float alpha);

  float shown_ = 0;      // seconds since the object was last shown
  float fullAlpha_ = 1;  // the label's alpha as authored
};
