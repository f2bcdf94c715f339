#pragma once
// The fuse of a grenade, barrel or rocket. From its first enabled frame it counts `delay` seconds
// down, then explodes once: the effect appears, every enemy within `radius` dies outright whatever its
// health (the game's own enemies leave the count of enemies alive), every rigid body within it is
// pushed away by `force` (strongest at the centre, nothing at the edge), and the object is removed.
// Barrels and rockets hold it disabled and enable it to blow up.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {
class Template;
}

class Grenade : public engine::Component {
 public:
  GW_REFLECT(Grenade);

  float delay = 0;
  float radius = 5;
  float force = 500;
  engine::Template* explosionEffect = nullptr;

  void firstFrame() override;
  void frame() override;

  float countdown() const { return countdown_; }
  bool hasExploded() const { return hasExploded_; }

 private:
  void Explode();

  float countdown_ = 0;
  bool hasExploded_ = false;
};
