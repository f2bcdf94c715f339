#pragma once
// The interaction rig with what items need: the hold point in front of the camera, the hold hints and
// a floor, and items that count the calls of their event lists.
#include <map>
#include <string>

#include "engine/physics/rigid_body.h"
#include "engine/physics/settings.h"
#include "game/interaction/carry_manager.h"
#include "game/interaction/inspect_manager.h"
#include "interaction_rig.h"

namespace gwtest {

class ItemRig : public InteractionRig {
 protected:
  ItemRig() {
    socket = &engine::SceneObject::create("Inspect Socket", eye);
    socket->transform().setLocalPosition({0, 0, 0.6f});
    auto& hints = engine::SceneObject::create("Inspect Canvas", &prompt->object().parent()->root());
    canvas = &hints.addComponent<engine::CanvasGroup>();
    canvas->alpha = 0;
    engine::SceneObject::create("DropHint", &hints);
    eClick = &engine::SceneObject::create("E Click", &hints);
    eClickLabel = &engine::SceneObject::create("Label", eClick).addComponent<engine::Text>();
    throwHint = &engine::SceneObject::create("ThrowHint", &hints);
    engine::SceneObject::create("Label", throwHint).addComponent<engine::Text>();
    throwKey = &engine::SceneObject::create("Key", throwHint).addComponent<engine::Text>();
    auto& floor = engine::SceneObject::create("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().size = {40, 1, 40};
  }

  // An item lying at `at` on a stand, with a rigid body; its event lists count their calls in `calls`.
  Tessik::InspectManager& item(const char* name, engine::Vec3 at) {
    const float stand = at.y - 0.15f;
    boxWith<engine::BoxCollider>("Stand", {at.x, stand / 2, at.z}, {0.5f, stand, 0.5f});
    auto& it = boxWith<Tessik::InspectManager>(name, at, {0.3f, 0.3f, 0.3f});
    it.object().addComponent<engine::RigidBody>();
    it.InteractionText = name;
    const std::string n = name;
    it.LockPlayer.add([this, n] { ++calls[n + " LockPlayer"]; });
    it.UnLockPlayer.add([this, n] { ++calls[n + " UnLockPlayer"]; });
    it.LockCamera.add([this, n] { ++calls[n + " LockCamera"]; });
    it.UnLockCamera.add([this, n] { ++calls[n + " UnLockCamera"]; });
    it.Drop.add([this, n] { ++calls[n + " Drop"]; });
    it.Equipped.add([this, n] { ++calls[n + " Equipped"]; });
    return it;
  }

  // Looks at the item and presses the use key.
  void pickUp(Tessik::InspectManager& it) {
    lookAt(it.transform().position());
    frames(1);
    tap(engine::KeyCode::E);
  }

  static int layer(const char* name) { return engine::layerFromName(name); }
  static Tessik::InspectManager* carried() { return Tessik::CarryManager::Carried.get().get(); }

  engine::SceneObject* socket = nullptr;
  engine::CanvasGroup* canvas = nullptr;
  engine::SceneObject* eClick = nullptr;
  engine::Text* eClickLabel = nullptr;
  engine::SceneObject* throwHint = nullptr;
  engine::Text* throwKey = nullptr;
  std::map<std::string, int> calls;
};

}  // namespace gwtest
