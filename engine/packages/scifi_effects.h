#pragma once
// The sci-fi weapon effects. A SciFiEffects controller sits on a gun; Fire() starts the gun's effect
// template at every muzzle socket and Stop() ends it, raising onStop (despawners listen to it).
//  - A template whose root has a SciFiBeam makes one beam per socket that lasts until the stop: every
//    `tickInterval` it strikes the first thing along the socket's forward direction within `range`.
//  - A template whose root has a SciFiBolt makes one bolt per socket every `boltInterval` seconds while
//    firing: it flies straight and strikes the first thing in its way, then goes.
//  - A strike deals the template's `damage` through the damage handler (engine/packages/damage.h) and
//    to an enemy-AI agent on the struck object (attacker: the root of the effect's hierarchy). The
//    firer's own hierarchy is never struck.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {

class Template;
struct RaycastHit;

class SciFiEffects : public Component {
 public:
  GW_REFLECT(SciFiEffects);

  Asset* gunAsset = nullptr;  // the data asset of the gun this controller belongs to
  Template* effect = nullptr;
  std::vector<Ref<Transform>> muzzleSockets;
  float boltInterval = 0.25f;
  EventList<> onStop;

  void Fire();
  void Stop();
  bool isFiring() const { return firing_; }

  void deactivated() override;
  void frame() override;

 private:
  void fireBolts();

  bool firing_ = false;
  float nextBolt_ = 0;
};

// What beams and bolts share: the damage of a strike.
class SciFiStrike : public Component {
 public:
  GW_REFLECT(SciFiStrike);

  float damage = 10;
  float ragdollForce = 200;
  LayerMask hitMask;

 protected:
  // The first hit along the ray that is not part of the firer; false when there is none.
  bool cast(const Vec3& from, const Vec3& direction, float distance, RaycastHit* hit) const;
  void strike(const RaycastHit& hit);

 private:
  friend class SciFiEffects;
  Ref<SceneObject> firer_;  // root of the hierarchy that fired, never struck
};

class SciFiBeam : public SciFiStrike {
 public:
  GW_REFLECT(SciFiBeam);
  ~SciFiBeam() override;

  float range = 50;
  float tickInterval = 0.1f;

  const Vec3& endPoint() const { return end_; }

  void frame() override;

 private:
  friend class SciFiEffects;
  void listen(SciFiEffects& source);

  Ref<SciFiEffects> source_;
  Vec3 end_{0.0f};
  float nextTick_ = 0;
};

class SciFiBolt : public SciFiStrike {
 public:
  GW_REFLECT(SciFiBolt);

  float speed = 40;
  float lifetime = 3;
  Template* impactEffect = nullptr;  // placed where the bolt strikes, facing back along the surface normal

  void frame() override;

 private:
  float age_ = 0;
};

}  // namespace engine
