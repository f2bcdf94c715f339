// Level6, the modular course as shipped, played headless with scripted input: the modular player climbs the
// ladder tower, vaults the box, wall-runs the corridor, slides down the steep slope into the pool,
// swims across, walks out and reaches the finish, which returns to the main menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "engine/content/scene_manager.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "game/game_types.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_movement_core.h"
#include "support/engine_test.h"

namespace {

using engine::KeyCode;

constexpr float kDt = 0.02f;

class ModularCourseScenario : public gwtest::EngineTest {
 protected:
  ModularCourseScenario() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir("modular_course"));
    engine::preferences().deleteAll();
    engine::random::seed(1);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    loaded = rt.service<engine::SceneManager>().loadScene("Level6");
  }

  // The modular player once the course has started, put down at `at` as the course's teleports do.
  PlayerController* playerAt(engine::Vec3 at) {
    if (!loaded) return nullptr;
    frames(2, kDt);
    auto* controller = engine::findObjectOfType<PlayerController>();
    if (controller) controller->movement->ResetPositionTo(at);
    return controller;
  }

  bool onCourse() { return rt.service<engine::SceneManager>().activeSceneName() == "Level6"; }

  engine::ScriptedInput* input = nullptr;
  bool loaded = false;
};

TEST_F(ModularCourseScenario, LadderVaultWallRunSlideAndSwimToTheFinish) {
  ASSERT_TRUE(loaded);
  frames(2, kDt);
  auto* controller = engine::findObjectOfType<PlayerController>();
  ASSERT_TRUE(controller);
  auto* core = controller->movement.get();
  std::set<Status> seen;
  float furthest = 0;
  const bool trace = std::getenv("COURSE_TRACE") != nullptr;
  // Forward all the way; jump at the vault box and at the corridor's mouth; lean on the run wall.
  input->press(KeyCode::W);
  for (int i = 0; i < 60 * 50 && onCourse(); ++i) {
    const engine::Vec3 at = controller->transform().position();
    furthest = std::max(furthest, at.z);
    seen.insert(controller->status);
    const bool atVaultBox = at.z > 14.2f && at.z < 15.6f && at.y < 1.5f && controller->status != Status::vaulting;
    const bool atCorridor = at.z > 22.5f && at.z < 23.5f && core->grounded;
    input->setKey(KeyCode::Space, atVaultBox || atCorridor);
    input->setKey(KeyCode::D, at.z > 21 && at.z < 38);
    if (trace) {
      std::printf("%4d st=%2d p=(%.2f %.2f %.2f) g=%d\n", i, static_cast<int>(controller->status), at.x, at.y, at.z,
                  core->grounded);
    }
    rt.frame(kDt);
  }
  for (Status s :
       {Status::climbingLadder, Status::vaulting, Status::wallRunning, Status::sliding, Status::surfaceSwimming}) {
    EXPECT_TRUE(seen.count(s)) << "never in status " << static_cast<int>(s);
  }
  EXPECT_FALSE(onCourse()) << "the finish returns to the menu; got as far as z = " << furthest;
  EXPECT_EQ(rt.service<engine::SceneManager>().activeSceneName(), "MainMenuCurrent");
}

// Beside the corridor the ground has a pit; falling into it brings the player back to the start.
TEST_F(ModularCourseScenario, ThePitBesideTheCorridorTeleportsBackToTheStart) {
  PlayerController* controller = playerAt({7, 1.05f, 23});
  ASSERT_TRUE(controller);
  input->press(KeyCode::W);
  float lowest = 10;
  bool backAtStart = false;
  for (int i = 0; i < 10 * 50 && !backAtStart; ++i) {
    rt.frame(kDt);
    const engine::Vec3 at = controller->transform().position();
    lowest = std::min(lowest, at.y);
    backAtStart = lowest < -1 && std::abs(at.x) < 0.5f && at.z < 3 && at.y > 0;
  }
  EXPECT_TRUE(backAtStart) << "fell to y = " << lowest;
}

// The ledge beside the slide ramp: a jump at its wall grabs it on the way down, and pushing forward
// climbs on top, 2.4 m up.
TEST_F(ModularCourseScenario, AJumpAtTheLedgeGrabsItAndForwardClimbsOnTop) {
  PlayerController* controller = playerAt({7, 1.05f, 41.5f});
  ASSERT_TRUE(controller);
  std::set<Status> seen;
  input->press(KeyCode::W);
  for (int i = 0; i < 150 && controller->transform().position().z < 43.5f; ++i) {
    input->setKey(KeyCode::Space, controller->transform().position().z > 42.2f);
    rt.frame(kDt);
    seen.insert(controller->status);
  }
  EXPECT_TRUE(seen.count(Status::grabbedLedge));
  EXPECT_TRUE(seen.count(Status::climbingLedge));
  EXPECT_GT(controller->transform().position().y, 2.4f + 0.9f) << "stands on the ledge";
}

}  // namespace
