/*
 * Hides an image for good: the routine sets hiding_ once, and frame then repeats the hiding, so an
 * image that other code switches back on is hidden again.
 */
#include "game/level/disable_canvas_images.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"

GW_DEFINE_TYPE(DisableCanvasImages) { t.field("disableCanvasImage", &DisableCanvasImages::disableCanvasImage); }

void DisableCanvasImages::firstFrame() { startRoutine(StartHiding()); }

void DisableCanvasImages::frame() {
  if (hiding_) hide();
}

void DisableCanvasImages::hide() const {
  if (disableCanvasImage) disableCanvasImage->setActive(false);
}

engine::Routine DisableCanvasImages::StartHiding() {
  co_await engine::seconds(2);
  hiding_ = true;
  hide();
}
