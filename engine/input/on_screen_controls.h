#pragma once
// The on-screen control host (the object named "InputHost" in scenes): while it is active, the
// on-screen controls below it (buttons, sticks and pads that implement VirtualControl) raise their
// signals in the input service. Hiding the host, or one control, lets go of its signals at once; so
// does using a keyboard, mouse or gamepad on a machine where the controls follow use (see Input).
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/input/input_source.h"

namespace engine {

class OnScreenControls : public Component, public VirtualControl {
 public:
  GW_REFLECT(OnScreenControls);

  void activated() override;
  void deactivated() override;
  void contribute(VirtualInput& out) override;
};

}  // namespace engine
