/*
 * Holds a polyline and answers what is needed to draw it: the points in world space and the width
 * at a fraction t along the line. Activation enters the component in the effects service, whose
 * list of lines the drawing side reads.
 */
#include "engine/fx/line_renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/fx/fx_world.h"
#include "engine/fx/material.h"

namespace engine {

GW_DEFINE_TYPE(LineRenderer) {
  t.field("positions", &LineRenderer::positions);
  t.field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.field("startWidth", &LineRenderer::startWidth);
  t.field("endWidth", &LineRenderer::endWidth);
  t.field("widthCurve", &LineRenderer::widthCurve);
  t.field("widthMultiplier", &LineRenderer::widthMultiplier);
  t.field("startColor", &LineRenderer::startColor);
  t.field("endColor", &LineRenderer::endColor);
  t.field("material", &LineRenderer::material);
  t.field("numCapVertices", &LineRenderer::numCapVertices);
}

void LineRenderer::activated() { FxWorld::join(*this); }
void LineRenderer::deactivated() { FxWorld::leave(*this); }

void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::setPosition(int index, const Vec3& position) {
  if (index < 0 || index >= positionCount()) {
    log::error("line renderer on " + name() + ": position " + std::to_string(index) + " is out of range (count " +
               std::to_string(positionCount()) + ")");
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

// Unlike setPosition, a bad index is answered without a log entry, by a zero vector that looks the
// same as a real point at the origin.
Vec3 LineRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3(0);
}

std::vector<Vec3> LineRenderer::worldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (const Vec3& p : positions) out.push_back(transform().transformPoint(p));
  return out;
}

float LineRenderer::widthAt(float t) const {
  // A curve with keys replaces both end widths, while the multiplier applies either way. Without
  // keys, widths 0.2 and 0.4 with a multiplier of 2 give 0.6 at t = 0.5.
  const float base = widthCurve.keys().empty() ? lerp(startWidth, endWidth, t) : widthCurve.evaluate(clamp01(t));
  return base * widthMultiplier;
}

}  // namespace engine
