/*
 * Gathers the guns of a scene from its handlers and pickups, drops repeats, then tests each gun's
 * templates and appends a message per problem found. The outcome is the caller's list: entries
 * already in it stay, and a list that did not grow means that the scene passed.
 */
#include "game/gunframework/gun_content_rules.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/physics/rigid_body.h"
#include "game/gunframework/gun_handler.h"
#include "game/gunframework/gun_object.h"
#include "game/gunframework/gun_pickup.h"
#include "game/gunframework/pooled_object.h"

namespace {

void checkGun(const GunObject& gun, const std::string& file, std::vector<std::string>& problems) {
  const std::string where = file + gun.assetName() + " (GunObject): ";
  // A missing template yields false but no message: an impact effect is optional, and a missing
  // bullet is judged by shootType below.
  auto pooled = [&](const engine::Template* t, const char* field, const char* use) {
    if (t && !t->root().getComponent<PooledObject>()) {
      problems.push_back(where + field + ": the template " + t->assetName() +
                         " has no PooledObject on its root, so the gun cannot take " + use + " from a pool");
      return false;
    }
    return t != nullptr;
  };
  pooled(gun.impactEffect, "impactEffect", "impacts");
  // The result guards the next test: a null template is not dereferenced, and a bullet without a
  // PooledObject gets one message instead of two.
  const bool bullets = pooled(gun.rigidbodyBullet, "rigidbodyBullet", "bullets");
  if (bullets && !gun.rigidbodyBullet->root().getComponent<engine::RigidBody>()) {
    problems.push_back(where + "rigidbodyBullet: the template " + gun.rigidbodyBullet->assetName() +
                       " has no RigidBody on its root, so its bullets cannot be shot");
  }
  if (gun.shootType == GunObject::GunType::rigidbody && !gun.rigidbodyBullet) {
    problems.push_back(where +
                       "rigidbodyBullet: a gun of shootType rigidbody needs a bullet template, or it "
                       "fires nothing");
  }
}

}  // namespace

void checkGunContent(const engine::Scene& scene, std::vector<std::string>& problems) {
  const std::string file = "scenes/" + scene.name() + ".json: ";
  std::vector<const GunObject*> guns;  // each once, in scene order
  auto add = [&](const GunObject* gun) {
    // A gun shared by a handler and a pickup is checked once, so its problems are not listed
    // twice.
    if (gun && std::find(guns.begin(), guns.end(), gun) == guns.end()) guns.push_back(gun);
  };
  for (const auto& root : scene.roots()) {
    for (const GunHandler* handler : root->getComponentsInChildren<GunHandler>(true)) add(handler->gun);
    for (const GunPickup* pickup : root->getComponentsInChildren<GunPickup>(true)) add(pickup->pickupThisGun);
  }
  for (const GunObject* gun : guns) checkGun(*gun, file, problems);
}
