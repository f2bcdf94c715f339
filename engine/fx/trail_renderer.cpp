/*
 * Keeps a queue of positions in the order they were laid, dropping expired points from the front
 * and adding new ones at the back.
 */
#include "engine/fx/trail_renderer.h"

#include "engine/core/builder.h"
#include "engine/fx/fx_world.h"
#include "engine/fx/material.h"

namespace engine {

GW_DEFINE_TYPE(TrailRenderer) {
  t.field("time", &TrailRenderer::time);
  t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.field("emitting", &TrailRenderer::emitting);
  t.field("startWidth", &TrailRenderer::startWidth);
  t.field("endWidth", &TrailRenderer::endWidth);
  t.field("startColor", &TrailRenderer::startColor);
  t.field("endColor", &TrailRenderer::endColor);
  t.field("material", &TrailRenderer::material);
}

void TrailRenderer::activated() { FxWorld::join(*this); }
void TrailRenderer::deactivated() { FxWorld::leave(*this); }

void TrailRenderer::sample(double now) {
  while (!points_.empty() && now - points_.front().time > time + 1e-6) points_.pop_front();
  // Expiry has already run, so a trail that stops emitting still shrinks to nothing.
  if (!emitting) return;
  const Vec3 head = transform().position();
  // Distance is measured from the last kept point, not the last sample, so slow movement adds up
  // until it lays one.
  if (points_.empty() || glm::length(head - points_.back().position) >= minVertexDistance)
    points_.push_back({head, now});
}

}  // namespace engine
