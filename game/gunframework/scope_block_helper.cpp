/*
 * Drives one material's alpha from a distance. firstFrame() collects the material, its starting
 * colour and the transform to measure from, and frame() recomputes the alpha from them. The width
 * of the range is worked out once, so clearRange has to be set before the first frame.
 */
#include "game/gunframework/scope_block_helper.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/material.h"
#include "engine/fx/renderer.h"
#include "game/player/overlay_adjuster.h"

GW_DEFINE_TYPE(ScopeClearRange) {
  t.field("min", &ScopeClearRange::min);
  t.field("max", &ScopeClearRange::max);
}

GW_DEFINE_TYPE(ScopeBlockHelper) {
  t.field("clearRange", &ScopeBlockHelper::clearRange);
  t.field("distanceFrom", &ScopeBlockHelper::distanceFrom);
  t.field("distance", &ScopeBlockHelper::distance);
  t.field("blockMat", &ScopeBlockHelper::blockMat);
  t.field("blockedColor", &ScopeBlockHelper::blockedColor);
  t.field("rangeDif", &ScopeBlockHelper::rangeDif);
}

void ScopeBlockHelper::firstFrame() {
  rangeDif = clearRange.max - clearRange.min;
  if (auto* renderer = getComponent<engine::Renderer>()) {
    blockMat = &renderer->materialInstance();
    // The starting colour is kept so that each frame's alpha is applied to it and not to the
    // previous result.
    blockedColor = blockMat->getColor("_Color");
  }
  if (auto* adjuster = object().getComponentInParent<OverlayAdjuster>()) distanceFrom = adjuster->transform();
}

void ScopeBlockHelper::frame() {
  // Without a renderer or an adjuster there is nothing to fade or to measure from.
  if (!distanceFrom || !blockMat) return;
  const float raw = glm::distance(transform().position(), distanceFrom->position());
  // Below the least first, then above the most, as the range may be authored either way round.
  distance = raw < clearRange.min ? clearRange.min : raw > clearRange.max ? clearRange.max : raw;
  // An empty range has no fade: the overlay is fully blocked.
  const float alpha = rangeDif != 0 ? (distance - clearRange.min) / rangeDif : 1;
  // For a range of 0.2 to 0.6, a distance of 0.3 gives 0.1 / 0.4, an alpha of 0.25.
  blockMat->setColor("_Color", engine::withAlpha(blockedColor, alpha));
}
