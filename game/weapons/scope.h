#pragma once
// The HUD scope button of the weapon in hand. While a pointer holds it, the scope overlay is shown, the
// main camera's field of view narrows from 60 to 40 degrees, and the weapon in hand fires by itself
// whenever the centre of the view rests on an enemy (it raises the weapon's forced trigger, which the
// weapon reads as a held fire button). Released, the view widens again and the forced trigger drops.
// A button hidden while held (switching to the pistol hides it) lets go as if released.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/pointer.h"

namespace engine {
class SceneObject;
}

// Hands the button's pointer notifications to OnPointerDown / OnPointerUp, so that the scope can keep
// its `pointerDown` flag under that name.
class ScopePointerEvents : public engine::PointerHandler {
 public:
  void pointerDown(const engine::PointerEvent&) final { OnPointerDown(); }
  void pointerUp(const engine::PointerEvent&) final { OnPointerUp(); }
  virtual void OnPointerDown() = 0;
  virtual void OnPointerUp() = 0;
};

class Scope : public engine::Component, public ScopePointerEvents {
 public:
  GW_REFLECT(Scope);

  engine::Ref<engine::SceneObject> player;      // "Player", found when created
  engine::Ref<engine::SceneObject> mainCamera;  // the object tagged `cameraTag`, found when created
  engine::Ref<engine::SceneObject> ScopeUI;     // the scope overlay
  engine::EventList<> onLongClick;              // kept for scene data; nothing raises it
  std::string cameraTag = "MainCamera";
  bool pointerDown = false;

  void created() override;
  void deactivated() override;
  void frame() override;
  void OnPointerDown() override;
  void OnPointerUp() override;

 private:
  void setFieldOfView(float degrees);
};
