#pragma once
// An item the player can pick up. Using it lifts it to the hold point in front of the camera ("Inspect
// Socket"), on the "UI" layer with its collider off and its rigid body kinematic, the weapons hidden.
//  - Inspected (the default): the player is locked while it turns with the pointer; the secondary
//    button puts it back (it glides to where it lay), the use key equips it if it is Equipable
//    (Equipped is invoked and the item removed).
//  - Carried (UseCarrySystem, always for fuel cans): the player keeps moving; the item turns while the
//    primary button is held; the secondary button drops it, ThrowKeycode throws it along the view.
//    Only one item is carried at a time (CarryManager::Carried); meanwhile no item can be picked up.
//  - A fuel can holds FuelAmount and refuels a generator (Generator::Fill); an empty one cannot be
//    picked up.
// The item reaches the player and camera only through its event lists (LockPlayer, UnLockPlayer,
// LockCamera, UnLockCamera, Drop, Equipped), which scene data binds.
#include <string>

#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/interaction/tessik_interactable.h"

namespace engine {
class AudioClip;
class CanvasGroup;
class RigidBody;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace Tessik {

class InspectManager : public Interactable {
 public:
  GW_REFLECT(InspectManager);
  // Before the look check, so that the press that picks the item up is not taken as an equip press.
  static constexpr int kExecutionOrder = -10;

  engine::Ref<engine::Transform> playerSocket;
  engine::Vec3 originalPos{0, 0, 0};
  engine::Vec3 OrginalScale{1, 1, 1};
  engine::Quat OrginalRot{1, 0, 0, 0};
  bool onInspect = false;
  bool Throwed = false;
  engine::Ref<engine::SceneObject> inspected;
  engine::Ref<engine::Text> KeyText;
  engine::Ref<engine::CanvasGroup> InspectCanvas;
  int OriginalLayer = 0;
  engine::Ref<engine::SceneObject> Cross;
  engine::Ref<engine::SceneObject> EquipmentHandler;
  engine::Ref<engine::SceneObject> ClickImage;
  engine::Ref<engine::SceneObject> ThrowImage;
  bool Equipable = false;
  engine::Vec3 ScaleFactor{1, 1, 1};
  float Sensivity = 125;
  bool UseCarrySystem = false;
  float CarrySensivity = 180;
  float ThrowForce = 250;
  engine::KeyCode ThrowKeycode = engine::KeyCode::F;
  bool IsFuel = false;
  float FuelAmount = 0;
  std::string FuelInspectText = "Inspect JerryCan";
  std::string FuelEmptyText = "JerryCan Empty";
  bool FuelZero = false;
  std::string MainText;
  engine::AudioClip* FuelSound = nullptr;
  engine::EventList<> LockPlayer, UnLockPlayer, Drop, Equipped, LockCamera, UnLockCamera;
  std::string InspectText = "Open Lamp";

  void firstFrame() override;
  void frame() override;
  void OnRaycast() override;
  void OnRaycastFinish() override;
  void OnInteract() override;

  // Picks the item up (OnInteract calls it).
  void Inspect();
  // Puts the held item down (carried) or back (inspected).
  void Dropit();
  void Throw();
  void Equip();
  // Lets go of a fuel can the generator has emptied.
  void FuelDone();

 private:
  engine::Routine PickUp();
  engine::Routine ScaleBack();
  engine::Routine PutBack();
  engine::Routine LayerBack();
  engine::RigidBody* body(bool addIfMissing);
  void setCollider(bool on);
  void setLayer(const char* name);
  void setCrosshair(bool shown);
  void setEquipment(bool shown);
  void setCanvasAlpha(float alpha);
  void setClickLabel(const std::string& text);
  void turnSocket(float sensitivity);
  // The common part of letting go of a carried item (drop, empty fuel can).
  void release();
};

}  // namespace Tessik
