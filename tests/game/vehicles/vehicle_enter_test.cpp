// The car of the shipped Level4: when entry is taken or refused, what each side of the change shows
// and enables, leaving by hand and at the exit volume, where the player stands, and which colliders
// the car's front kills.
#include "game/vehicles/vehicle_enter.h"

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/packages/ai_agent.h"
#include "engine/packages/car_controller.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/game_types.h"
#include "game/vehicles/vehicle_enemy_killer.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// At 0.02 s a frame the frame counts below read as times: 5 frames are 0.1 s, 25 are the 0.5 s of
// the hand-over, 40 are 0.8 s.
constexpr float kDt = 0.02f;

class CarTest : public gwtest::EngineTest {
 protected:
  // Statics, data folder and preferences are set before the scene loads, so its objects start from
  // fresh state and not from what an earlier test left. The five frames give them 0.1 s to start
  // up before they are looked up.
  CarTest() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir("vehicle_enter"));
    engine::preferences().deleteAll();
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    EXPECT_TRUE(rt.service<engine::SceneManager>().loadScene("Level4"));
    frames(5, kDt);
    seat = engine::findObjectOfType<vehicleEnter>();
    player = engine::findObject("Player");
    car = engine::findObject("Car");
  }

  // Setting the position does not by itself tell the game that the player has moved into reach, so
  // three frames follow for it to react.
  void placePlayer(Vec3 at) {
    player->transform().setPosition(at);
    frames(3, kDt);
  }
  // World coordinates, not relative to the car: the spot is right as long as the level parks its
  // car where it does now.
  void atTheDoor() { placePlayer({-1.9f, 1.85f, 5}); }
  // The key is down for one frame and up for the next, so a tap costs two frames and leaves the
  // key ready for another.
  void tapE() {
    input->press(engine::KeyCode::E);
    frames(1, kDt);
    input->release(engine::KeyCode::E);
    frames(1, kDt);
  }
  // Searches the car's direct children, and so also finds hidden ones, which shown() reports as
  // absent. For an unknown name it records a failure and returns the car itself: the reference
  // stays valid, but later checks on it then speak about the car.
  SceneObject& part(const char* name) {
    for (size_t i = 0; i < car->childCount(); ++i) {
      if (car->child(i)->name() == name) return *car->child(i);
    }
    ADD_FAILURE() << "no " << name;
    return *car;
  }
  // Relies on the lookup giving null for an inactive object. A misspelt name would give false as
  // well, so a check for hidden needs a partner that expects the same name to be shown.
  bool shown(const char* name) { return engine::findObject(name) != nullptr; }
  bool controllerOn() { return car->getComponent<engine::CarController>()->enabled(); }
  bool kinematic() { return car->getComponent<engine::RigidBody>()->isKinematic; }

  engine::ScriptedInput* input = nullptr;
  vehicleEnter* seat = nullptr;
  SceneObject* player = nullptr;
  SceneObject* car = nullptr;
};

struct EntryCase {
  const char* name;
  bool atDoor;
  bool alreadyIn;
  bool byKey;
  // Whether the action under test logs a new entry, not whether the player ends up in the car.
  bool takes;
};

class CarEntry : public CarTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CarEntry, EntryFollowsTheEnterButton) {
  const EntryCase& c = GetParam();
  if (c.atDoor) atTheDoor();
  if (c.alreadyIn) {
    seat->vechileEnterButtonPressed();
    // 0.8 s is past the hand-over, so the second action meets a finished entry.
    frames(40, kDt);
  }
  // Counted after the first entry: a player already in the car has one message in the log, and the
  // action must add another to count as taken.
  const int before = engine::log::count("player enter in vechicle");
  if (c.byKey) {
    tapE();
  } else {
    seat->vechileEnterButtonPressed();
    frames(1, kDt);
  }
  const bool took = engine::log::count("player enter in vechicle") > before;
  EXPECT_EQ(took, c.takes);
  // Pressing E while already in the car leaves it; calling the enter button does nothing.
  EXPECT_EQ(seat->driving(), c.alreadyIn ? !c.byKey : c.takes);
}

// The two driving rows both expect no new entry but end differently: after the button driving() is
// still true (!byKey with byKey false), after the key it is false.
INSTANTIATE_TEST_SUITE_P(Cases, CarEntry,
                         ::testing::Values(EntryCase{"ButtonAtTheDoor", true, false, false, true},
                                           EntryCase{"KeyAtTheDoor", true, false, true, true},
                                           EntryCase{"ButtonOutOfReach", false, false, false, false},
                                           EntryCase{"KeyOutOfReach", false, false, true, false},
                                           EntryCase{"ButtonWhileDriving", true, true, false, false},
                                           EntryCase{"KeyWhileDriving", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, EachSideOfTheChangeShowsItsViewAndControlsAndTheCarDrivesHalfASecondAfterEntry) {
  atTheDoor();
  ASSERT_TRUE(seat->enterButtonShown());
  auto* capsule = player->getComponent<engine::CharacterController>();
  seat->vechileEnterButtonPressed();
  // Views switched at once; control handed over 0.5 s later.
  EXPECT_FALSE(shown("Hud Canvas"));
  EXPECT_FALSE(shown("InputHost"));
  EXPECT_FALSE(player->child(0)->activeSelf()) << "the on-foot camera";
  EXPECT_FALSE(capsule->enabled());
  EXPECT_TRUE(part("CarCamera").activeSelf());
  EXPECT_TRUE(part("CarCanvas").activeSelf());
  EXPECT_FALSE(seat->object().child(vehicleEnter::kEnterSign)->activeSelf());
  // 20 frames are 0.4 s, still short of the hand-over; the 10 after them bring the total to 0.6 s,
  // past it.
  frames(20, kDt);
  EXPECT_FALSE(controllerOn());
  EXPECT_TRUE(kinematic());
  frames(10, kDt);
  EXPECT_TRUE(controllerOn());
  EXPECT_FALSE(kinematic());

  // The player rides along and cannot walk.
  input->press(engine::KeyCode::W);
  // A sideways push on top of W: a player who could still walk would drift away from the seat.
  input->device().direction = {-1, 0, false};
  const Vec3 carFrom = car->transform().position();
  // Taken in the car's own space, so that the car's driving and turning do not count as movement
  // of the player.
  const Vec3 seated = car->transform().inverseTransformPoint(player->transform().position());
  frames(100, kDt);
  input->release(engine::KeyCode::W);
  input->device().direction = {};
  EXPECT_GT(car->transform().position().z, carFrom.z + 5);
  EXPECT_NEAR(glm::distance(car->transform().inverseTransformPoint(player->transform().position()), seated), 0, 0.2f);

  seat->vechileExitbuttonPresed();
  EXPECT_TRUE(shown("Hud Canvas"));
  EXPECT_TRUE(shown("InputHost"));
  EXPECT_TRUE(player->child(0)->activeSelf());
  EXPECT_TRUE(capsule->enabled());
  EXPECT_FALSE(part("CarCamera").activeSelf());
  EXPECT_FALSE(part("CarCanvas").activeSelf());
  EXPECT_FALSE(controllerOn());
  EXPECT_TRUE(kinematic());
  EXPECT_FALSE(seat->object().child(vehicleEnter::kEnterSign)->activeSelf()) << "the sign stays hidden";
  const Vec3 parked = car->transform().position();
  frames(20, kDt);
  EXPECT_NEAR(glm::distance(car->transform().position(), parked), 0, 0.01f) << "the car stops";
}

// Left after 0.1 s, then run for another 1.2 s with W held: a hand-over still pending from the
// entry would switch the controller on at 0.5 s and show up here.
TEST_F(CarTest, LeavingDuringTheHandOverKeepsTheCarParked) {
  atTheDoor();
  seat->vechileEnterButtonPressed();
  frames(5, kDt);
  seat->vechileExitbuttonPresed();
  input->press(engine::KeyCode::W);
  frames(60, kDt);
  EXPECT_FALSE(controllerOn());
  EXPECT_TRUE(kinematic());
}

TEST_F(CarTest, TheExitFlagTakesThePlayerOutOnceAndIsCleared) {
  atTheDoor();
  seat->vechileEnterButtonPressed();
  frames(30, kDt);
  // The flag is static, so it outlives the seat's own state. If it stayed set after use, the next
  // entry would be ended by it too.
  vehicleEnter::autoExitBool = true;
  frames(1, kDt);
  EXPECT_FALSE(seat->driving());
  EXPECT_FALSE(vehicleEnter::autoExitBool);
  EXPECT_EQ(engine::log::count("player exit from vechicle"), 1);
}

struct ExitCase {
  const char* name;
  Vec3 blockerAt;  // a wall put where the player rode (relative to the car), or none
  // This decides whether the wall is built; the offset cannot, since it is zero in both cases.
  bool blocked;
};

class CarExit : public CarTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(CarExit, ThePlayerStandsWhereTheyRodeOrBesideTheCarWhenThatIsInsideAWall) {
  const ExitCase& c = GetParam();
  atTheDoor();
  seat->vechileEnterButtonPressed();
  frames(30, kDt);
  const Vec3 rode = player->transform().position();
  if (c.blocked) {
    SceneObject& wall = SceneObject::create("Post");
    wall.transform().setPosition(rode + c.blockerAt);
    // Centred on the riding position, the post reaches 0.6 m to each side, so standing there again
    // would put the player inside it.
    wall.addComponent<engine::BoxCollider>().size = {1.2f, 4, 1.2f};
    frames(1, kDt);
  }
  seat->vechileExitbuttonPresed();
  // Read without a frame in between: the place is chosen during the exit call itself.
  const Vec3 now = player->transform().position();
  if (!c.blocked) {
    EXPECT_NEAR(glm::distance(now, rode), 0, 0.01f);
  } else {
    EXPECT_GT(glm::distance(now, rode), 0.5f);
    EXPECT_LT(glm::distance(engine::withoutVertical(now - car->transform().position()), Vec3(0)), 4.5f)
        << "beside the car";
    EXPECT_NEAR(now.y, rode.y, 0.3f) << "on the road";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CarExit,
                         ::testing::Values(ExitCase{"Free", {}, false}, ExitCase{"PostAtTheDoor", {0, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KillCase {
  const char* name;
  const char* tag;
  bool withAi;
  bool killed;
};

class CarFront : public CarTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(CarFront, KillsOnlyRespawnTaggedEnemyAiAgents) {
  const KillCase& c = GetParam();
  SceneObject& target = SceneObject::create("Target");
  target.setTag(c.tag);
  // Well away from the car, so that the direct call below is what reaches the target and not a
  // real contact.
  target.transform().setPosition({30, 0, 30});
  auto& body = target.addComponent<engine::CapsuleCollider>();
  engine::AiAgent* ai = c.withAi ? &target.addComponent<engine::AiAgent>() : nullptr;
  frames(1, kDt);
  engine::findObjectOfType<VehicleEnemyKiller>()->triggerEntered(body);
  if (ai) {
    EXPECT_EQ(ai->isDead(), c.killed);
  }
  // Without an agent the left side is false, so that row checks that the call copes with a
  // collider that has none.
  EXPECT_EQ(ai && ai->health == 0, c.killed);
}

INSTANTIATE_TEST_SUITE_P(Cases, CarFront,
                         ::testing::Values(KillCase{"RespawnWithAi", "Respawn", true, true},
                                           KillCase{"EnemyWithAi", "Enemy", true, false},
                                           KillCase{"RespawnWithoutAi", "Respawn", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
