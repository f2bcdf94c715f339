#pragma once
// An explosive barrel. It carries a disabled fuse (the weapons' Grenade component, found on its object
// by type name): once 50 of its 400 health are gone, or when it is set burning (barrelbool, as a
// shoulder rocket's blast does), the fire effect shows and the fuse is lit 4 s later; shot to 0 it
// lights the fuse at once. The fuse's explosion removes the barrel. Another barrel's blast does not set
// it burning.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/core/idamageble.h"

namespace engine {
class SceneObject;
}

class Barrel : public engine::Component, public Idamageble {
 public:
  GW_REFLECT(Barrel);

  engine::Ref<engine::Component> grenade;
  int health = 400;
  engine::Ref<Barrel> barrel;
  engine::Ref<engine::SceneObject> fireParticle;
  bool barrelbool = false;
  bool MakeExplodable = true;

  float Health() const override { return Health_; }
  void SetHealth(float value) override { Health_ = value; }
  void TakeDamage(float amount) override;

  void created() override;
  void frame() override;
  void deactivated() override;

  void Destroy();

 private:
  void lightFuse();
  engine::Routine Fuse();

  float Health_ = 0;
  bool fuseRunning_ = false;
};
