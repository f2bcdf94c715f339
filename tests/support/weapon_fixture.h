#pragma once
// The weapon in hand as the player holds it: an assault rifle with a 30-bullet magazine under the
// player's camera, its animation controller (every state parameter and "Speed"), scripted input, and,
// for the shot tests, the scene's damage-number manager and the bullet trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/packages/damage_number.h"
#include "engine/physics/collider.h"
#include "game/player/camera_controller.h"
#include "game/weapons/damage_number_manager.h"
#include "game/weapons/gun_controller.h"
#include "game/weapons/gun_description_asset.h"
#include "support/engine_test.h"

namespace gwtest {

// The boolean parameters the weapon's clips are driven by, in the order of the state flags.
inline const std::vector<std::string>& weaponParameters() {
  static const std::vector<std::string> names = {
      "Idle",        "Move",       "Reload",    "Fire",        "EmptyReload",   "FastMove",
      "ZoomIdle",    "ZoomMove",   "ZoomFire",  "MeleeAttack", "Crouch",        "ZoomCrouch",
      "Jump",        "Select",     "PutAway",   "DryFire",     "AltToAndFrom",  "AltFire",
      "AltZoomFire", "ReloadLoop", "EndReload", "AlternateTo", "AlternateFrom", "GrenadeThrow"};
  return names;
}

class WeaponTest : public EngineTest {
 protected:
  WeaponTest() {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    asset.Damage = 40;
    asset.AmmoReserve = 300;
    for (const std::string& name : weaponParameters()) controller.parameters.push_back({name});
    controller.parameters.push_back({"Speed", engine::ParameterType::Float});
    controller.layers.emplace_back().states.emplace_back().name = "Idle";
    player = &engine::SceneObject::create("Player");
    player->setTag("Player");
    camera = &engine::SceneObject::create("CameraHolder", player).addComponent<CameraController>();
    weaponObject = &engine::SceneObject::create("AssaultRifle", &camera->object());
    weaponObject->setTag("Assault");
    animator = &weaponObject->addComponent<engine::AnimationController>();
    animator->controller = &controller;
    gun = &weaponObject->addComponent<Gun_Controller>();
    gun->gun = &asset;
    gun->AmmoQuantity = 30;
    gun->animator = animator;
    frames(1);  // first frame: full magazine, reserve and damage from the asset
  }

  void hold(bool fire) { input->device().action1.value = fire ? 1.0f : 0.0f; }
  // A child object of the weapon for one of its effect or HUD fields.
  engine::SceneObject* part(const char* name, bool active) {
    engine::SceneObject& o = engine::SceneObject::create(name, weaponObject);
    o.setActive(active);
    return &o;
  }

  engine::ScriptedInput* input = nullptr;
  gunDesDataAsset asset;
  engine::AnimationControllerAsset controller;
  engine::SceneObject* player = nullptr;
  CameraController* camera = nullptr;
  engine::SceneObject* weaponObject = nullptr;
  engine::AnimationController* animator = nullptr;
  Gun_Controller* gun = nullptr;
};

class ShotTest : public WeaponTest {
 protected:
  ShotTest() {
    auto& numbersObject = engine::SceneObject::create("Systems");
    numbers = &numbersObject.addComponent<DamageNumberManager>();
    numbers->hitEnemyNumber = &hitNumber;
    numbers->killEnemyNumber = &killNumber;
    gun->gunLine = &weaponObject->addComponent<engine::LineRenderer>();
    gun->gunLine->setPositionCount(2);
    gun->gunLine->setEnabled(false);
    gun->FireSpotposition = weaponObject;
  }

  // A target 10 m in front of the camera, its near face at z = 9.
  engine::SceneObject& target(const char* name) {
    engine::SceneObject& o = engine::SceneObject::create(name);
    o.transform().setPosition({0, 0, 10});
    o.addComponent<engine::BoxCollider>().size = {2, 2, 2};
    return o;
  }

  static engine::Template numberTemplate(const char* name, const char* group) {
    auto root = engine::SceneObject::createDetached(name);
    root->addComponent<engine::DamageNumber>().combinationGroup = group;
    return engine::Template(std::move(root));
  }

  std::vector<engine::DamageNumber*> numbersShown() { return engine::findObjectsOfType<engine::DamageNumber>(); }

  DamageNumberManager* numbers = nullptr;
  engine::Template hitNumber = numberTemplate("HitNumber", "hit");
  engine::Template killNumber = numberTemplate("KillNumber", "kill");
};

}  // namespace gwtest
