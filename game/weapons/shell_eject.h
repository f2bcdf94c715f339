#pragma once
// The ejection port of a weapon: while the fire button (the primary pointer) is held, throws a spent
// casing out to the side and up every `fireRate` seconds of game time. The casing template is a rigid
// body; it should remove itself after a while. The casings' scatter comes from the ejector's own
// generator, not the game's random source, so that a cosmetic casing never changes what a seeded run
// does.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"

namespace engine {
class Template;
}

class ShellEject : public engine::Component {
 public:
  GW_REFLECT(ShellEject);

  engine::Template* bulletCasing = nullptr;
  int ejectSpeed = 20;  // kept for scene data; the throw speed is fixed
  float fireRate = 0.1f;
  float nextFire = 0;  // game time of the next allowed casing

  void frame() override;

 private:
  engine::random::Stream scatter_{0x9E3779B9u};
};
