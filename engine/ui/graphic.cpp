/*
 * Graphics register with the PointerRouter while active, which makes them candidates for its
 * raycast, and their drawn colour also takes in the canvas groups' alpha.
 */
#include "engine/ui/graphic.h"

#include "engine/core/builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"

namespace engine {

GW_DEFINE_TYPE(Graphic) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
}

// An own alpha of 0.5 under a group of 0.5 draws at 0.25; the stored `color` is not changed.
Color Graphic::drawColor() const { return withAlpha(color, color.a * CanvasGroup::alphaOf(object())); }

void Graphic::activated() { Runtime::current().service<PointerRouter>().add(*this); }

void Graphic::deactivated() {
  if (PointerRouter* r = Runtime::current().findService<PointerRouter>()) r->remove(*this);
}

}  // namespace engine
