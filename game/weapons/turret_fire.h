#pragma once
// The fire control of the sci-fi guns. While the HUD's sci-fi fire button is held (x) and the gun's
// firing budget lasts, the gun's effect runs (the effects controller among the player's children) and
// the budget drains by the frame time, shown as the fill of "AmmoImage". Firing stops when the button
// is let go or the budget reaches 0; each stop raises OnStopWeapon once. An empty gun stays idle until
// a sci-fi gun is chosen on the wheel again (forGunSOUpdate), which reloads the gun's data and gives it
// a full budget. The gun's animation gets "Fire" while firing and "Move" while the player walks.
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class AnimationController;
class Image;
class SceneObject;
class SciFiEffects;
}  // namespace engine

class SciFiDataAsset;

class TurretFire : public engine::Component {
 public:
  GW_REFLECT(TurretFire);

  // Raised whenever firing stops.
  static inline engine::EventList<> OnStopWeapon;

  SciFiDataAsset* sciFiSO = nullptr;
  engine::Ref<engine::SciFiEffects> fxController;
  engine::Ref<engine::SceneObject> mainCamera;
  float range = 200;
  int damage = 10;
  // The budget of a full gun and what is left of it, in seconds of firing.
  float totalbullet = 0;
  float currentbullet = 0;
  engine::Ref<engine::Image> gunBar;
  engine::Ref<engine::AnimationController> anim;
  engine::Ref<engine::SceneObject> player;
  // The HUD fire button is held.
  static inline engine::Static<bool> x{false};
  bool isFiring = false;
  engine::Ref<engine::SceneObject> hudCanvas;
  // A sci-fi gun has just been chosen: reload the gun's data on the next frame.
  static inline engine::Static<bool> forGunSOUpdate{false};

  // The input package's direction control is pressed.
  bool korvatUp() const;

  void created() override;
  void frame() override;

  void GunSoUpdate();
  void moveAnimation();
  // Hurts the enemy straight ahead of the camera within range; no clip reaches it.
  void HitATarget();
  void empty();

 private:
  void readGun();
  void stopFiring();
};
