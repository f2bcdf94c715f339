// The walkable geometry of a scene: the colliders under every NavigationStatic object.
#include <unordered_set>

#include "engine/core/lookup.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_static.h"
#include "engine/physics/collider.h"

namespace engine {

bool NavWorld::buildNavMesh() {
  NavGeometry geometry;
  std::unordered_set<const Collider*> seen;  // marked objects may nest
  for (const NavigationStatic* marker : findObjectsOfType<NavigationStatic>()) {
    if (!marker->enabled()) continue;
    for (const Collider* c : marker->object().getComponentsInChildren<Collider>()) {
      if (!c->enabled() || c->isTrigger || !seen.insert(c).second) continue;
      const ShapeDesc shape = c->shape();
      if (shape.kind == ShapeKind::Box) {
        // Boxes also count as solids, so that floor shut inside them stays out of the mesh.
        const ShapeFrame f = shapeFrameOf(*c, shape);
        geometry.addBox(f.position, glm::abs(shape.size * f.scale) * 0.5f, f.rotation);
      } else {
        c->appendWorldTriangles(geometry.points);
      }
    }
  }
  return build(geometry);
}

}  // namespace engine
