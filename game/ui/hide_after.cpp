/*
 * Counts game time from each activation and derives the graphic's alpha from the time left. The
 * authored alpha is read once, in created(), so a faded value is never taken for the full one.
 */
#include "game/ui/hide_after.h"

#include <algorithm>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

GW_DEFINE_TYPE(HideAfter) { t.field("seconds", &HideAfter::seconds); }

namespace {

constexpr float kFade = 0.5f;  // seconds of fading before the object hides

}  // namespace

void HideAfter::created() {
  if (auto* graphic = getComponent<engine::Graphic>()) fullAlpha_ = graphic->color.a;
}

void HideAfter::activated() {
  shown_ = 0;
  setAlpha(fullAlpha_);
}

void HideAfter::frame() {
  shown_ += engine::deltaTime();
  if (shown_ >= seconds) {
    object().setActive(false);
    return;
  }
  const float left = seconds - shown_;
  // With `seconds` at 1.5 and 1.25 shown, 0.25 is left and the alpha is half the authored one; the
  // min keeps it whole before that last stretch.
  setAlpha(fullAlpha_ * std::min(1.0f, left / kFade));
}

void HideAfter::setAlpha(float alpha) {
  if (auto* graphic = getComponent<engine::Graphic>()) graphic->color.a = alpha;
}
