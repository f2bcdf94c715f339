// The modular guns on the modular course, played headless with scripted input: the player takes out
// each carried gun, shoots a practice target in the head and in the body (the hit marker flashes and
// the damage differs) and kills it (it tips over and gets back up), reloads, switches guns, looses an
// arrow into the target, picks up the course's minigun and winds it up, and refills at the course's
// ammunition box. The target it shoots is placed in front of the start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_types.h"
#include "game/gunframework/ammo_box_interactable.h"
#include "game/gunframework/delayed_weapon.h"
#include "game/gunframework/gun_controller.h"
#include "game/gunframework/gun_controller_helper.h"
#include "game/gunframework/gun_controller_ui.h"
#include "game/gunframework/gun_handler.h"
#include "game/gunframework/target_damageable.h"
#include "game/interaction/interactable.h"
#include "game/player/camera_movement.h"
#include "game/player/overlay_adjuster.h"
#include "support/engine_test.h"

namespace {

using engine::KeyCode;
using Control = GunController::GunControlStatus;

constexpr float kDt = 0.02f;

class ModularGunsScenario : public gwtest::EngineTest {
 protected:
  ModularGunsScenario() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir("modular_guns"));
    engine::preferences().deleteAll();
    engine::random::seed(3);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    loaded = rt.service<engine::SceneManager>().loadScene("Level6");
  }

  // A copy of the template at `at`, turned by `yaw` degrees.
  engine::SceneObject& place(const char* templateName, engine::Vec3 at, float yaw = 0) {
    std::vector<std::string> errors;
    engine::Template* t = engine::content().findTemplate(templateName, errors);
    EXPECT_TRUE(t) << templateName;
    return engine::instantiate(*t, at, engine::eulerToQuat({0, yaw, 0}));
  }
  template <class F>
  bool runUntil(F done, float seconds) {
    return EngineTest::runUntil(done, seconds, kDt);
  }
  bool ready() {
    return runUntil([&] { return guns->status == Control::ready && guns->fireTimer <= 0 && !guns->shootingGun; }, 3);
  }
  // Turns the view onto `point` with the mouse (a look of 1 unit turns the view by 0.6 degrees once
  // the smoothing has settled).
  void aimAt(engine::Vec3 point) {
    for (int pass = 0; pass < 4; ++pass) {
      const engine::Transform& cam = guns->cameraMovement->transform();
      const engine::Vec3 d = glm::inverse(cam.rotation()) * (point - cam.position());
      const float yaw = glm::degrees(std::atan2(d.x, d.z));
      const float pitch = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
      input->moveMouse({yaw / 0.6f, pitch / 0.6f});
      frames(25, kDt);
    }
  }
  // One pull of the trigger, aimed down the sights.
  void aimedShot() {
    input->setMouseButton(1, true);
    runFor(1, kDt);
    input->setMouseButton(0, true);
    frames(1, kDt);
    input->setMouseButton(0, false);
    frames(1, kDt);
    input->setMouseButton(1, false);
  }
  GunHandler& selected() const { return *guns->SelectedGun(); }
  std::string counter() const { return ui->ammoText->text; }

  engine::ScriptedInput* input = nullptr;
  bool loaded = false;
  GunController* guns = nullptr;
  GunControllerUI* ui = nullptr;
};

TEST_F(ModularGunsScenario, EveryGunComesOutTheTargetTakesHeadAndBodyShotsAndTheMinigunIsPickedUp) {
  ASSERT_TRUE(loaded);
  frames(2, kDt);
  guns = engine::findObjectOfType<GunController>();
  ui = engine::findObjectOfType<GunControllerUI>();
  ASSERT_TRUE(guns && ui);
  // The helper hands the weapon overlay above the arms its guns' scopes.
  const auto* helper = guns->getComponent<GunControllerHelper>();
  ASSERT_TRUE(helper);
  EXPECT_EQ(helper->overlayAdjuster.get(), guns->object().getComponentInParent<OverlayAdjuster>());
  EXPECT_TRUE(helper->overlayAdjuster);
  const engine::Vec3 eye = guns->cameraMovement->transform().position();
  // The target's head at eye height, 5 m ahead (short of the ladder tower), facing the player.
  auto& targetObject = place("PracticeTarget", {eye.x, eye.y - 1.7f, eye.z + 5}, 180);
  auto& target = *targetObject.getComponent<TargetDamageable>();
  auto& box = *engine::findObjectOfType<AmmoBoxInteractable>();
  engine::SceneObject* pickupObject = engine::findObject("GunPickup_Minigun");
  ASSERT_TRUE(pickupObject) << "the course's minigun";
  auto& pickup = *pickupObject;
  ASSERT_TRUE(ready());

  // Each carried gun comes out in turn and the counter shows its ammunition.
  const std::vector<std::pair<std::string, std::string>> carried = {
      {"M_Pistol", "12 | 36"}, {"M_Rifle", "30 | 90"}, {"M_Shotgun", "6 | 24"}, {"M_Bow", "1 | 20"}};
  for (size_t i = 0; i <= carried.size(); ++i) {
    const auto& [name, ammo] = carried[i % carried.size()];
    EXPECT_EQ(selected().object().name(), name);
    EXPECT_TRUE(selected().object().activeInHierarchy());
    EXPECT_EQ(counter(), ammo) << name;
    EXPECT_TRUE(ui->ammoText->enabled());
    if (i == carried.size()) break;
    input->scroll(1);
    frames(1, kDt);
    EXPECT_EQ(guns->status, Control::swapping);
    ASSERT_TRUE(ready()) << name;
  }

  // A head shot, then a shot into the body: the marker flashes and the damage differs.
  const engine::Transform& head = *targetObject.transform().child(1)->child(2);
  const engine::Transform& body = *targetObject.transform().child(1)->child(1);
  aimAt(head.position());
  aimedShot();
  const float headDamage = target.maxHealth - target.health;
  EXPECT_EQ(ui->hitmarkerImage->color, engine::colors::white);
  EXPECT_EQ(counter(), "11 | 36");
  ASSERT_TRUE(ready());
  aimAt(body.position());
  const float before = target.health;
  aimedShot();
  const float bodyDamage = before - target.health;
  EXPECT_GT(bodyDamage, 0);
  EXPECT_GT(headDamage, bodyDamage) << "a head shot hurts more";

  // Shots until it falls: the marker turns red, the target lies down and gets back up.
  for (int i = 0; i < 5 && !target.dead; ++i) {
    ASSERT_TRUE(ready());
    aimAt(body.position());
    aimedShot();
  }
  ASSERT_TRUE(target.dead);
  EXPECT_EQ(ui->hitmarkerImage->color, engine::colors::red);
  EXPECT_TRUE(runUntil([&] { return !target.dead && target.health == target.maxHealth; }, 2.5f));

  // A reload fills the clip from the reserve.
  ASSERT_TRUE(ready());
  const int spent = 12 - selected().ammoInClip;
  input->tap(KeyCode::R);
  frames(1, kDt);
  EXPECT_TRUE(selected().isReloading());
  EXPECT_TRUE(runUntil([&] { return selected().ammoInClip == 12; }, 2));
  frames(1, kDt);
  EXPECT_EQ(counter(), "12 | " + std::to_string(36 - spent));

  // Switching to the rifle, then picking up the minigun through the pickup's use.
  input->scroll(1);
  frames(1, kDt);
  ASSERT_TRUE(ready());
  EXPECT_EQ(selected().object().name(), "M_Rifle");

  // The bow, aimed: held, it draws; released, its arrow flies into the target's body.
  for (int i = 0; i < 2; ++i) {
    input->scroll(1);
    frames(1, kDt);
    ASSERT_TRUE(ready());
  }
  ASSERT_EQ(selected().object().name(), "M_Bow");
  aimAt(body.position());
  const float beforeArrow = target.health;
  input->setMouseButton(1, true);
  input->setMouseButton(0, true);
  runFor(1.2f, kDt);
  EXPECT_FLOAT_EQ(guns->DelayPercent(), 1) << "fully drawn";
  input->setMouseButton(0, false);
  EXPECT_TRUE(runUntil([&] { return target.health < beforeArrow; }, 2)) << "the arrow hits";
  EXPECT_FLOAT_EQ(beforeArrow - target.health, 60) << "through its impact, the bow's damage";
  EXPECT_EQ(counter(), "0 | 20");
  input->setMouseButton(1, false);
  for (int i = 0; i < 3; ++i) {
    input->scroll(1);
    frames(1, kDt);
    ASSERT_TRUE(ready());
  }
  ASSERT_EQ(selected().object().name(), "M_Rifle");
  pickup.getComponent<Interactable>()->Interact();
  frames(1, kDt);
  EXPECT_FALSE(engine::findObject("GunPickup_Minigun")) << "the pickup is used up";
  ASSERT_TRUE(ready());
  EXPECT_EQ(guns->gunInventory.size(), 5u);
  EXPECT_EQ(selected().object().name(), "M_Minigun");
  EXPECT_EQ(counter(), "100 | 200");
  auto* spin = selected().object().getComponentInChildren<MinigunDelay>();
  ASSERT_TRUE(spin) << "the minigun's model came with its barrels";
  input->setMouseButton(0, true);
  runFor(0.5f, kDt);
  EXPECT_EQ(selected().ammoInClip, 100) << "still winding up";
  EXPECT_GT(spin->speed, 0);
  runFor(0.6f, kDt);
  input->setMouseButton(0, false);
  EXPECT_LT(selected().ammoInClip, 100) << "wound up, it fires";
  EXPECT_FLOAT_EQ(spin->speed, spin->maxSpinSpeed);

  // The ammunition box refills the reserve.
  selected().totalAmmo = 0;
  box.Interact();
  EXPECT_EQ(selected().totalAmmo, 200);
  EXPECT_EQ(engine::log::count("GunControllerUI not found, please add PlayerUI prefab"), 0);
}

}  // namespace
