// Level4 as shipped, played headless with scripted input: walk to the car's door, get in with E,
// drive the road with W over the undead, get taken out at the exit volume, walk round the barricade
// to the goal: the level is won and level 5 is stored.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/packages/ai_agent.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/gui.h"
#include "game/game_types.h"
#include "game/vehicles/vehicle_enter.h"
#include "game/weapons/grenade_slot.h"
#include "support/engine_test.h"

namespace {

using engine::KeyCode;
using engine::Vec3;

constexpr float kDt = 0.02f;

class Level4Scenario : public gwtest::EngineTest {
 protected:
  Level4Scenario() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir("level4_road"));
    engine::preferences().deleteAll();
    engine::random::seed(1);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    loaded = rt.service<engine::SceneManager>().loadScene("Level4");
  }

  bool inLevel() { return rt.service<engine::SceneManager>().activeSceneName() == "Level4"; }
  engine::SceneObject* player() { return engine::findObject("Player"); }
  vehicleEnter* seat() { return engine::findObjectOfType<vehicleEnter>(); }

  // Walks the player (view kept straight ahead, +z) sideways and forwards towards `to`.
  bool walkTo(Vec3 to, float seconds) {
    for (float t = 0; t < seconds && inLevel(); t += kDt) {
      const Vec3 at = player()->transform().position();
      const Vec3 d(to.x - at.x, 0, to.z - at.z);
      if (std::hypot(d.x, d.z) < 0.3f) {
        input->device().direction = {};
        return true;
      }
      const float len = std::max(std::abs(d.x), std::abs(d.z));
      input->device().direction = {d.x / len, d.z / len, false};
      rt.frame(kDt);
    }
    input->device().direction = {};
    return false;
  }

  int deadRoadZombies() {
    int dead = 0;
    for (engine::AiAgent* ai : engine::findObjectsOfType<engine::AiAgent>()) dead += ai->isDead() ? 1 : 0;
    return dead;
  }

  // Whether the HUD's grenade count is drawn this frame.
  bool grenadeCountShown() {
    const GrenadeSlot* slot = engine::findObjectOfType<GrenadeSlot>();
    if (!slot) return false;
    for (const engine::GuiCommand& c : rt.service<engine::Gui>().commands())
      if (c.kind == engine::GuiCommand::Kind::Label && c.text == std::to_string(slot->grenadeQuantity)) return true;
    return false;
  }

  void tapE() {
    input->press(KeyCode::E);
    rt.frame(kDt);
    input->release(KeyCode::E);
    rt.frame(kDt);
  }

  engine::ScriptedInput* input = nullptr;
  bool loaded = false;
};

TEST_F(Level4Scenario, DrivingTheRoadOverTheUndeadToTheExitAndWalkingToTheGoalWinsAndUnlocksLevel5) {
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(walkTo({-1.9f, 0, 5}, 10));
  ASSERT_NE(seat(), nullptr);
  EXPECT_TRUE(seat()->enterButtonShown());
  EXPECT_TRUE(grenadeCountShown());
  tapE();
  ASSERT_TRUE(seat()->driving());
  EXPECT_EQ(engine::log::count("player enter in vechicle"), 1);
  EXPECT_FALSE(grenadeCountShown()) << "the grenade count goes with the grenade button while driving";

  // Full throttle down the road until the exit volume takes the player out.
  input->press(KeyCode::W);
  int killedByCar = 0;
  for (float t = 0; t < 40 && seat()->driving(); t += kDt) {
    rt.frame(kDt);
    killedByCar = deadRoadZombies();
  }
  input->release(KeyCode::W);
  ASSERT_FALSE(seat()->driving()) << "not taken out of the car";
  rt.frame(kDt);
  EXPECT_TRUE(grenadeCountShown());
  EXPECT_EQ(engine::log::count("player exit from vechicle"), 1);
  EXPECT_GE(killedByCar, 3);
  const Vec3 out = player()->transform().position();
  EXPECT_NEAR(out.z, 182, 3) << "taken out at the exit volume";

  // Round the barricade to the goal.
  ASSERT_TRUE(walkTo({-5.8f, 0, 190}, 15));
  ASSERT_TRUE(walkTo({-5.8f, 0, 199}, 10));
  walkTo({-3, 0, 205}, 10);
  for (float t = 0; t < 2 && engine::log::count("Level Won") == 0; t += kDt) rt.frame(kDt);
  EXPECT_EQ(engine::log::count("Level Won"), 1);
  EXPECT_EQ(engine::preferences().getInt("levelReached", -1), 5);
}

}  // namespace
