// The assault rifle of the shipped content, held under scripted input through its real animation
// controller: it empties its magazine into a target, reloads from the reserve, and every count matches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/persist/data_asset.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/game_types.h"
#include "game/player/camera_controller.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/gun_controller.h"
#include "game/weapons/gun_description_asset.h"
#include "support/damage_probe.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

using gwtest::DamageProbe;

class RifleScenario : public gwtest::EngineTest {
 protected:
  RifleScenario() {
    registerAllTypes();
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    std::vector<std::string> errors;
    rifle = engine::content().findTemplate("AssaultRifle", errors);
    asset = engine::DataAssets::find<gunDesDataAsset>("Assult");
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto& hud = SceneObject::create("Hud Canvas");
    counter = &SceneObject::create("AmmoText", &hud).addComponent<engine::Text>();
    hud.addComponent<UIManager>().AssultRifile = counter;
    auto& player = SceneObject::create("Player");
    player.setTag("Player");
    auto& holder = SceneObject::create("CameraHolder", &player);
    holder.addComponent<CameraController>().setEnabled(false);
    auto& dummy = SceneObject::create("Dummy");
    dummy.transform().setPosition({0, 0, 12});
    dummy.addComponent<engine::BoxCollider>().size = {2, 2, 2};
    target = &dummy.addComponent<DamageProbe>();
    if (rifle) gun = instantiate(*rifle, &holder).getComponent<Gun_Controller>();
    engine::log::clearCaptured();  // only what the weapon writes counts below
  }

  void fire(bool held) { input->device().action1.value = held ? 1.0f : 0.0f; }

  engine::ScriptedInput* input = nullptr;
  engine::Template* rifle = nullptr;
  gunDesDataAsset* asset = nullptr;
  engine::Text* counter = nullptr;
  DamageProbe* target = nullptr;
  Gun_Controller* gun = nullptr;
};

TEST_F(RifleScenario, FiresAFullMagazineAndReloadsFromTheReserve) {
  ASSERT_TRUE(gun && asset);
  const int storedReserve = asset->AmmoReserve;
  frames(40);  // the draw (Select) clip plays out
  EXPECT_EQ(gun->clip, 30);
  EXPECT_EQ(gun->AmmoReserve, storedReserve);
  EXPECT_EQ(counter->text, "30/" + std::to_string(storedReserve));

  fire(true);
  runFor(3.3f);  // 30 shots at 0.1 s, then the empty magazine starts the reload
  EXPECT_EQ(target->hits, 30);
  EXPECT_EQ(target->health, 1000 - 30 * asset->Damage);
  EXPECT_EQ(gun->clip, 0);
  EXPECT_TRUE(gun->EmptyReload);

  fire(false);
  runFor(2.5f);  // the empty-reload clip (2.4 s) moves 30 bullets from the reserve
  EXPECT_EQ(gun->clip, 30);
  EXPECT_EQ(gun->AmmoReserve, storedReserve - 30);
  EXPECT_EQ(asset->AmmoReserve, storedReserve - 30);
  EXPECT_FALSE(gun->EmptyReload);
  EXPECT_TRUE(gun->Idle);
  EXPECT_EQ(counter->text, "30/" + std::to_string(storedReserve - 30));
  EXPECT_EQ(target->hits, 30);  // nothing fires while the trigger is released

  // Fire a short burst and reload by hand: the part-full magazine takes exactly what it lacks.
  fire(true);
  runFor(0.55f);
  fire(false);
  frames(2);
  const int left = gun->clip;
  EXPECT_LT(left, 30);
  EXPECT_EQ(target->hits, 30 + (30 - left));
  input->device().action2.value = 1;
  frames(1);
  input->device().action2.value = 0;
  runFor(2.2f);
  EXPECT_EQ(gun->clip, 30);
  EXPECT_EQ(asset->AmmoReserve, storedReserve - 30 - (30 - left));
  for (const auto& line : engine::log::captured()) EXPECT_NE(line.level, engine::log::Level::Error) << line.text;
}

}  // namespace
