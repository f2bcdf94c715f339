// Level3 as shipped, played headless with scripted input: the locked door refuses until its key is
// picked up, shots break the barricade, the generator lights its lamps once refuelled and started
// with empty hands (which opens the exit), and the exit's last wave, cleared, wins the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/fx/light.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/text.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/game_types.h"
#include "game/interaction/carry_manager.h"
#include "game/interaction/general_interactable.h"
#include "game/interaction/generator.h"
#include "game/interaction/key_manager.h"
#include "support/engine_test.h"

namespace {

using engine::KeyCode;
using engine::SceneObject;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kMouseSensitivity = 2;  // degrees per frame at full stick, the rig's setting
constexpr float kEyeHeight = 1.85f;

class Level3Scenario : public gwtest::EngineTest {
 protected:
  Level3Scenario() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir("level3_interaction"));
    engine::preferences().deleteAll();
    engine::random::seed(1);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    loaded = rt.service<engine::SceneManager>().loadScene("Level3");
    frames(2, kDt);
  }

  bool inLevel() { return rt.service<engine::SceneManager>().activeSceneName() == "Level3"; }
  SceneObject& eye() { return *engine::findWithTag("MainCamera"); }
  template <class T>
  T& on(const char* path) {
    SceneObject* o = engine::findObject(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponentInChildren<T>();
  }
  std::string prompt() {
    SceneObject* label = engine::findObject("InteractPrompt");
    return label ? label->getComponent<engine::Text>()->text : "";
  }

  // Puts the player's feet at (x, z), as a player who walked there.
  void stand(float x, float z) {
    engine::findObject("Player")->transform().setPosition({x, kEyeHeight, z});
    frames(2, kDt);
  }
  // Sets the look stick to turn the view towards `target`; true when it points there within `tolerance`
  // degrees.
  bool steer(Vec3 target, float tolerance) {
    const engine::Transform& e = eye().transform();
    const Vec3 to = target - e.position();
    const float yaw = glm::degrees(std::atan2(glm::dot(to, e.right()), glm::dot(to, e.forward())));
    const float pitch = glm::degrees(std::atan2(glm::dot(to, e.up()), glm::dot(to, e.forward())));
    input->device().rightStick.x = std::clamp(yaw / kMouseSensitivity, -1.0f, 1.0f);
    input->device().rightStick.y = std::clamp(pitch / kMouseSensitivity, -1.0f, 1.0f);
    return std::abs(yaw) < tolerance && std::abs(pitch) < tolerance;
  }
  // Turns the view with the look stick until it points at `target`.
  bool aimAt(Vec3 target, int maxFrames = 240) {
    for (int i = 0; i < maxFrames; ++i) {
      if (steer(target, 0.5f)) {
        input->device().rightStick = {};
        frames(2, kDt);
        return true;
      }
      rt.frame(kDt);
    }
    input->device().rightStick = {};
    return false;
  }
  void tap(KeyCode key) {
    input->tap(key);
    frames(2, kDt);
  }
  // Looks at `target`, checks the prompt it shows and presses the use key.
  void use(Vec3 target, const std::string& expectedPrompt) {
    EXPECT_TRUE(aimAt(target)) << expectedPrompt;
    EXPECT_EQ(prompt(), expectedPrompt);
    tap(KeyCode::E);
  }
  // Aims at a zombie still standing and fires when on it, until the level ends.
  void fightUntilWon(double limit) {
    engine::ControllerDevice& pad = input->device();
    while (inLevel() && rt.clock().time < limit) {
      SceneObject* zombie = nullptr;
      for (SceneObject* z : engine::findAllWithTag("Enemy")) {
        if (z->getComponent<EnemyHealth>()->Health() > 0) zombie = z;
      }
      pad = {};
      if (zombie) pad.action1.value = steer(zombie->transform().position() + Vec3(0, 1.0f, 0), 3) ? 1.0f : 0.0f;
      rt.frame(kDt);
    }
    pad = {};
  }

  engine::ScriptedInput* input = nullptr;
  bool loaded = false;
};

TEST_F(Level3Scenario, DoorsKeysBlocksAndTheGeneratorLeadToTheLastWaveWhoseClearingWinsLevelFour) {
  ASSERT_TRUE(loaded);
  auto& doorB = on<Tessik::GeneralInteractable>("DoorB");
  auto& doorC = on<Tessik::GeneralInteractable>("DoorC");
  auto& generator = on<Tessik::Generator>("Generator");
  const Vec3 doorPoint{0, 1.2f, 0};

  // The rifle on the hall's table, inspected and equipped in place of the pistol.
  SceneObject* rifle = engine::findObject("AssaultRifle");
  ASSERT_NE(engine::findObject("Pistol"), nullptr);
  ASSERT_EQ(rifle, nullptr) << "the rifle is not in hand yet";
  stand(-3, -7.2f);
  use({-3, 1.0f, -6}, "[E]Inspect Rifle");
  runFor(0.5f, kDt);
  ASSERT_NE(engine::findObject("InspectRifle"), nullptr);
  tap(KeyCode::E);
  EXPECT_EQ(engine::findObject("InspectRifle"), nullptr);
  EXPECT_EQ(engine::findObject("Pistol"), nullptr);
  EXPECT_NE(engine::findObject("AssaultRifle"), nullptr);

  // The locked door refuses.
  stand(0, 10.4f);
  use(doorPoint + Vec3(0, 0, 12), "[E] Valid Key Is Missing");
  runFor(0.5f, kDt);
  EXPECT_FALSE(doorB.Open);

  // The red key in room A opens it.
  stand(-4, 4.9f);
  use({-4, 0.96f, 6}, "[E]Pick up red key");
  EXPECT_EQ(on<Tessik::KeyManager>("KeyRing").KeyCode, (std::vector<std::string>{"RED"}));
  EXPECT_EQ(engine::findObject("RedKey"), nullptr);
  stand(0, 10.4f);
  use(doorPoint + Vec3(0, 0, 12), "[E] Open Door");
  runFor(0.5f, kDt);
  EXPECT_TRUE(doorB.Open);

  // Shots break door C's two blocks; the door stays shut until the second is gone.
  stand(0, 21.5f);
  for (const char* block : {"BlockLow", "BlockHigh"}) {
    SceneObject* o = engine::findObject(block);
    ASSERT_NE(o, nullptr) << block;
    EXPECT_TRUE(doorC.Blocked);
    engine::Ref<SceneObject> plank(o);
    ASSERT_TRUE(aimAt(o->transform().position()));
    input->device().action1.value = 1;
    for (int i = 0; i < 120 && plank; ++i) rt.frame(kDt);
    input->device().action1.value = 0;
    EXPECT_FALSE(plank) << block << " broken";
  }
  EXPECT_FALSE(doorC.Blocked);
  use(doorPoint + Vec3(0, 0, 24), "[E] Open Door");
  runFor(0.5f, kDt);
  EXPECT_TRUE(doorC.Open);

  // The fuel can of room C, carried to the generator once it has run dry.
  stand(3, 30.8f);
  use({4, 0.3f, 32}, "[E]Inspect JerryCan  (%60)");
  ASSERT_NE(Tessik::CarryManager::Carried.get().get(), nullptr);
  stand(-2.6f, 43.2f);
  while (generator.On && rt.clock().time < 60) rt.frame(kDt);
  ASSERT_FALSE(generator.On) << "it starts with 20 fuel and burns out";
  EXPECT_FALSE(generator.Lights[0]->enabled());
  use({-4.2f, 0.55f, 44}, "[E] Fill Generator  (%0)");
  EXPECT_FLOAT_EQ(generator.Fuel, 60);
  EXPECT_FALSE(generator.On) << "refuelling does not start it";
  EXPECT_EQ(Tessik::CarryManager::Carried.get().get(), nullptr);
  SceneObject* gate = engine::findObject("ExitGate");
  ASSERT_NE(gate, nullptr);
  runFor(1.0f, kDt);  // the empty can falls out of the view
  EXPECT_EQ(prompt(), "[E] Generator Fuel  (%60)\n[E] Start Generator");
  tap(KeyCode::E);
  EXPECT_TRUE(generator.On);
  EXPECT_TRUE(generator.Lights[0]->enabled() && generator.Lights[1]->enabled());
  EXPECT_EQ(engine::findObject("ExitGate"), nullptr) << "starting the generator opens the exit";

  // The exit starts the last wave; clearing it wins and stores level 4.
  auto& waves = on<WaveSpawner>("GameMaster");
  EXPECT_FALSE(waves.enabled());
  stand(0, 55);
  EXPECT_TRUE(waves.enabled());
  fightUntilWon(rt.clock().time + 120);
  EXPECT_EQ(engine::log::count("player MARA GAYA"), 0);
  EXPECT_EQ(engine::log::count("Level Won"), 1);
  EXPECT_EQ(rt.service<engine::SceneManager>().activeSceneName(), "MainMenuCurrent");
  EXPECT_EQ(engine::preferences().getInt("levelReached", -1), 4);
}

}  // namespace
