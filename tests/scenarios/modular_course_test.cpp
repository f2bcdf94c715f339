// The modular course as shipped, played headless with scripted input: the modular player climbs the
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

}  // namespace
