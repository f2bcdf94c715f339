/*
 * Ties the host to the input service between activation and deactivation, and passes the service's
 * output on to the enabled controls below it.
 */
#include "engine/input/on_screen_controls.h"

#include "engine/core/builder.h"
#include "engine/input/input.h"

namespace engine {

GW_DEFINE_TYPE(OnScreenControls) {}

void OnScreenControls::activated() { Runtime::current().service<Input>().addVirtualControl(*this); }

void OnScreenControls::deactivated() {
  if (Input* in = Runtime::current().findService<Input>()) in->removeVirtualControl(*this);
}

void OnScreenControls::contribute(VirtualInput& out) {
  if (!Runtime::current().service<Input>().touchControlsShown()) return;
  for (VirtualControl* control : object().getComponentsInChildren<VirtualControl>()) {
    // The host is a VirtualControl too; should the search return it, contribute would call itself
    // without end.
    if (control == this) continue;
    auto* c = dynamic_cast<Component*>(control);
    if (c && c->isActiveAndEnabled()) control->contribute(out);
  }
}

}  // namespace engine
