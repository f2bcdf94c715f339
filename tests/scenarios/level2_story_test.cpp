// Level2 as shipped, played headless with scripted input the way a player who knows the level plays
// it: take the sci-fi gun at the start, cross the graveyard, open the gate from its HUD button, hold
// the landing pad. The objectives come in order, the allied gunner kills zombies of its own, and the
// final waves at the extraction point win the level and unlock level 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/persist/data_asset.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/economy/reward_pannel.h"
#include "game/enemies/health/enemy_health.h"
#include "game/game_types.h"
#include "game/level/open_trigger.h"
#include "game/weapons/gun_description_asset.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr float kDt = 1.0f / 50.0f;
constexpr float kLookRate = 2;  // degrees per frame at full stick, the rig's look sensitivity

// Where the player goes, and the HUD button (child, then its button) pressed on arrival.
struct Waypoint {
  Vec3 at;
  int hudChild = -1;
  const char* button = "";
};
const Waypoint kRoute[] = {
    {{3.5f, 0, -51}, 23, "TakeSciFiGun"}, {{0, 0, -44}}, {{0, 0, -30}}, {{0, 0, -16}},
    {{0, 0, -3.5f}, 25, "OpenGate"},      {{0, 0, 3}},   {{0, 0, 9}},
};

class Level2Story : public gwtest::EngineTest {
 protected:
  Level2Story() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir("level2_story"));
    engine::preferences().deleteAll();
    engine::random::seed(1);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    loaded = rt.service<engine::SceneManager>().loadScene("Level2");
    engine::log::clearCaptured();
  }

  bool inLevel() { return rt.service<engine::SceneManager>().activeSceneName() == "Level2"; }
  SceneObject* hud() { return engine::findObject("Hud Canvas"); }
  SceneObject* hudButton(int child, const char* name) {
    SceneObject* h = hud();
    SceneObject* c = h ? h->child(static_cast<size_t>(child)) : nullptr;
    SceneObject* button = c ? c->findChild(name) : nullptr;
    return button && button->activeInHierarchy() ? button : nullptr;
  }
  // The sci-fi gun's budget bar while the sci-fi HUD shows, else -1.
  float budget() {
    SceneObject* bar = engine::findObject("AmmoImage");
    return bar ? bar->getComponent<engine::Image>()->fillAmount : -1;
  }

  // A tap on a HUD button: down in one frame, up in the next.
  void click(const SceneObject& button) {
    input->setMousePosition(engine::layoutOf(button).rect.center());
    input->setMouseButton(0, true);
    step();
    input->setMouseButton(0, false);
    step();
  }

  // Turns the view towards `point`; true once it is there.
  bool look(const Vec3& point) {
    const engine::Transform& eye = engine::findWithTag("MainCamera")->transform();
    const Vec3 to = point - eye.position();
    const float yaw = glm::degrees(std::atan2(glm::dot(to, eye.right()), glm::dot(to, eye.forward())));
    const float pitch = glm::degrees(std::atan2(glm::dot(to, eye.up()), glm::dot(to, eye.forward())));
    input->device().rightStick = {std::clamp(yaw / kLookRate, -1.0f, 1.0f), std::clamp(pitch / kLookRate, -1.0f, 1.0f)};
    return std::abs(yaw) < 3 && std::abs(pitch) < 3;
  }

  // The zombie to shoot: the nearest one alive within 14 m that the eye can see. One the ally is about
  // to finish (10 health or less, within the ally's range) is left to it.
  SceneObject* zombieToShoot(Vec3 eye, bool* leftToAlly) {
    SceneObject* best = nullptr;
    float bestDistance = 14;
    const SceneObject* ally = engine::findObject("SWAT");
    for (SceneObject* z : engine::findAllWithTag("Enemy")) {
      auto* health = z->getComponent<EnemyHealth>();
      if (!health || health->Health() <= 0) continue;
      const Vec3 chest = z->transform().position() + Vec3(0, 1, 0);
      const float d = glm::distance(chest, eye);
      if (d >= bestDistance) continue;
      engine::RaycastHit hit;
      if (!engine::physics::raycast(eye, chest - eye, &hit, d + 1) || &hit.transform->object() != z) continue;
      if (health->Health() <= 10 && ally &&
          glm::distance(ally->transform().position(), z->transform().position()) <= 15) {
        *leftToAlly = true;
        continue;
      }
      best = z, bestDistance = d;
    }
    return best;
  }

  // One frame of the player: the fight, or the way on along the route, and the HUD buttons on the way.
  void play() {
    engine::ControllerDevice& pad = input->device();
    pad = {};
    SceneObject* camera = engine::findWithTag("MainCamera");
    const Vec3 eye = camera->transform().position();
    const Vec3 feet = engine::findObject("Player")->transform().position();
    bool leftToAlly = false;
    SceneObject* zombie = zombieToShoot(eye, &leftToAlly);
    const float left = budget();
    if (left >= 0 && left <= 0.01f) {  // spent: choosing the sci-fi gun again gives a full budget
      input->setMouseButton(0, false);
      if (SceneObject* open = hudButton(9, "OpenWheel")) click(*open);
      if (SceneObject* again = hudButton(8, "SciFiGun")) click(*again);
      return;
    }
    bool beam = false;
    if (zombie) {
      const Vec3 chest = zombie->transform().position() + Vec3(0, 1, 0);
      const bool onTarget = look(chest);
      if (glm::distance(chest, eye) < 4) pad.direction.y = -1;
      if (left >= 0) {
        beam = onTarget;
      } else {
        // The pistol fires once per press: tap it.
        pad.action1.value = onTarget && (++tap % 16) < 6 ? 1.0f : 0.0f;
      }
    } else if (next < std::size(kRoute)) {
      const Waypoint& w = kRoute[next];
      const Vec3 to{w.at.x - feet.x, 0, w.at.z - feet.z};
      look({w.at.x, eye.y, w.at.z});
      if (glm::length(to) > 0.6f) {
        pad.direction.y = leftToAlly ? 0.0f : 1.0f;
      } else if (w.hudChild < 0) {
        ++next;
      } else if (SceneObject* button = hudButton(w.hudChild, w.button)) {
        input->setMouseButton(0, false);
        click(*button);
        ++next;
        return;
      }
    } else if (SceneObject* any = [&]() -> SceneObject* {
                 auto all = engine::findAllWithTag("Enemy");
                 return all.empty() ? nullptr : all.front();
               }()) {
      look({any->transform().position().x, eye.y, any->transform().position().z});  // at the pad: face them
    }
    SceneObject* beamButton = hudButton(19, "BeamButton");
    if (beam && beamButton) input->setMousePosition(engine::layoutOf(*beamButton).rect.center());
    input->setMouseButton(0, beam && beamButton);
    step();
  }

  // Plays one frame and keeps what the test looks at: the objective messages shown, the gate's button,
  // and the blows that killed each zombie (the ally's bullets take 5 health).
  void step() {
    rt.frame(kDt);
    if (!inLevel()) return;
    if (SceneObject* message = hud()->child(28); message->activeSelf()) {
      const std::string text =
          message->findChild("MessagePanel")->findChild("Message")->getComponent<engine::Text>()->text;
      if (messages.empty() || messages.back() != text) messages.push_back(text);
    }
    if (hudButton(25, "OpenGate")) gateButtonSeen = true;
    for (SceneObject* z : engine::findAllWithTag("Enemy")) {
      auto* health = z->getComponent<EnemyHealth>();
      if (!health) continue;
      auto [it, fresh] = lastHealth.try_emplace(health, health->Health());
      if (!fresh && it->second > 0 && health->Health() <= 0 && std::abs(it->second - health->Health() - 5) < 1e-3f)
        ++allyKills;
      it->second = health->Health();
    }
  }

  engine::ScriptedInput* input = nullptr;
  bool loaded = false;
  size_t next = 0;
  int tap = 0;
  std::vector<std::string> messages;
  bool gateButtonSeen = false;
  std::map<const EnemyHealth*, float> lastHealth;
  int allyKills = 0;
};

TEST_F(Level2Story, ThePlayerWhoFollowsTheObjectivesWinsWithTheAllysHelpAndUnlocksLevelThree) {
  ASSERT_TRUE(loaded);
  EXPECT_EQ(hud()->childCount(), 31u) << "the 29 fixed children, the scope overlay and the objective panel";
  double wonAt = -1;
  while (inLevel() && rt.clock().time < 300) {
    play();
    if (wonAt < 0 && engine::log::count("Level Won") > 0) wonAt = rt.clock().time;
  }
  ASSERT_GE(wonAt, 0) << "not won: at step " << next << " of the route";
  EXPECT_EQ(engine::log::count("player MARA GAYA"), 0);
  EXPECT_EQ(messages, (std::vector<std::string>{"Take the sci-fi gun, then cross the graveyard", "Open the gate",
                                                "Hold the landing pad until the rescue comes"}));
  EXPECT_TRUE(gateButtonSeen);
  EXPECT_TRUE(OpenTrigger::gateOpened) << "the gate was opened from its button";
  EXPECT_GE(allyKills, 1);
  EXPECT_EQ(rt.service<engine::SceneManager>().activeSceneName(), "MainMenuCurrent");
  EXPECT_EQ(engine::preferences().getInt("levelReached", -1), 3);
  EXPECT_TRUE(RewardPannel::oneTimeUpdateBool);
}

TEST_F(Level2Story, AGunBoughtInTheShopIsOnTheWheelAndItsAmmunitionShowsOnceInHand) {
  ASSERT_TRUE(loaded);
  auto* rifle = engine::DataAssets::find<gunDesDataAsset>("Assult");
  ASSERT_NE(rifle, nullptr);
  const bool owned = rifle->Buy;
  step();
  click(*hudButton(9, "OpenWheel"));
  EXPECT_EQ(hudButton(8, "AssultRifle"), nullptr) << "not bought: not on the wheel";
  EXPECT_NE(hudButton(8, "Pistol"), nullptr);
  rifle->Buy = true;
  step();
  SceneObject* choice = hudButton(8, "AssultRifle");
  ASSERT_NE(choice, nullptr) << "bought: on the wheel";
  click(*choice);
  step();
  SceneObject* holder = engine::findObject("WeaponsHolder");
  EXPECT_TRUE(holder->findChild("AssaultRifle")->activeSelf());
  EXPECT_FALSE(holder->findChild("Pistol")->activeSelf());
  EXPECT_EQ(hud()->child(5)->findChild("AmmoText")->getComponent<engine::Text>()->text,
            "30/" + std::to_string(rifle->AmmoReserve));
  rifle->Buy = owned;  // data assets live for the whole run
}

}  // namespace
