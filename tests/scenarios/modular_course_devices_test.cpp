// Level6 as shipped, played headless with each way a person plays it, fed through the input service as
// its device feeds it: keyboard and mouse; a gamepad (left stick walks, right stick looks, X uses, A
// jumps, as the desktop's mapper hands them on); the on-screen controls (touches on the move stick, the
// look pad and the Use and Jump buttons). From the start the player turns to the ammunition box,
// walks up to it, uses it and jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/content/scene_manager.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/physics/collider.h"
#include "engine/ui/ui_rect.h"
#include "game/game_types.h"
#include "game/gunframework/ammo_box_interactable.h"
#include "game/player/camera_movement.h"
#include "game/player/modular/player_controller.h"
#include "support/engine_test.h"

namespace {

using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;

constexpr float kDt = 0.02f;

// One way of playing: what it does to look (by how far the view is off, in degrees), to walk forward
// and to press use or jump for a frame.
struct Device {
  const char* name;
  std::function<void(engine::ScriptedInput&, Vec2 off)> look;
  std::function<void(engine::ScriptedInput&, bool walk)> walk;
  std::function<void(engine::ScriptedInput&, bool down)> use;
  std::function<void(engine::ScriptedInput&, bool down)> jump;
};
std::ostream& operator<<(std::ostream& o, const Device& d) { return o << d.name; }

Vec2 centreOf(const char* control) {
  const engine::SceneObject* o = engine::findObject(control);
  return o ? engine::layoutOf(*o).rect.center() : Vec2{-1, -1};
}

// A finger on the look pad, dragged by `off` (scaled) each frame; lifted when the view is on target,
// and lifted to be put down at the pad's centre again when it nears the pad's edge.
void dragLook(engine::ScriptedInput& in, Vec2 off) {
  static std::optional<Vec2> at;
  const Vec2 pad = centreOf("LookPad");
  const bool onTarget = std::abs(off.x) < 0.5f && std::abs(off.y) < 0.5f;
  if (onTarget || (at && (std::abs(at->x - pad.x) > 150 || std::abs(at->y - pad.y) > 150))) {
    in.endTouch(1);
    at.reset();
    return;
  }
  at = at ? *at + Vec2{std::clamp(off.x, -20.0f, 20.0f), std::clamp(off.y, -20.0f, 20.0f)} * 0.5f : pad;
  in.setTouch(1, *at);
}

const Device kDevices[] = {
    {"KeyboardAndMouse", [](engine::ScriptedInput& in, Vec2 off) { in.moveMouse(off * 0.5f); },
     [](engine::ScriptedInput& in, bool w) { in.setKey(KeyCode::W, w); },
     [](engine::ScriptedInput& in, bool down) { in.setKey(KeyCode::E, down); },
     [](engine::ScriptedInput& in, bool down) { in.setKey(KeyCode::Space, down); }},
    {"Gamepad",
     [](engine::ScriptedInput& in, Vec2 off) {
       in.device().rightStick.x = std::clamp(off.x / 20, -1.0f, 1.0f);
       in.device().rightStick.y = std::clamp(off.y / 20, -1.0f, 1.0f);
     },
     [](engine::ScriptedInput& in, bool w) { in.device().direction.y = w ? 1.0f : 0.0f; },
     // X: the use action's key and the reload signal, both bound to it.
     [](engine::ScriptedInput& in, bool down) {
       in.setKey(KeyCode::E, down);
       in.device().action2.value = down ? 1.0f : 0.0f;
     },
     // A: the jump action's key and signal.
     [](engine::ScriptedInput& in, bool down) {
       in.setKey(KeyCode::Space, down);
       in.device().action4.value = down ? 1.0f : 0.0f;
     }},
    {"OnScreenControls", dragLook,
     [](engine::ScriptedInput& in, bool w) {
       if (w) {
         in.setTouch(2, centreOf("MoveStick") + Vec2{0, 60});
       } else {
         in.endTouch(2);
       }
     },
     [](engine::ScriptedInput& in, bool down) {
       if (down) {
         in.setTouch(3, centreOf("Use"));
       } else {
         in.endTouch(3);
       }
     },
     [](engine::ScriptedInput& in, bool down) {
       if (down) {
         in.setTouch(3, centreOf("Jump"));
       } else {
         in.endTouch(3);
       }
     }},
};

class ModularCourseDevices : public gwtest::EngineTest, public ::testing::WithParamInterface<Device> {
 protected:
  ModularCourseDevices() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir("modular_course_devices"));
    engine::preferences().deleteAll();
    engine::random::seed(1);
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    loaded = rt.service<engine::SceneManager>().loadScene("Level6");
  }

  engine::ScriptedInput* input = nullptr;
  bool loaded = false;
};

TEST_P(ModularCourseDevices, TurnsToTheAmmunitionBoxWalksUpUsesItAndJumps) {
  const Device& device = GetParam();
  ASSERT_TRUE(loaded);
  frames(2, kDt);
  auto* player = engine::findObjectOfType<PlayerController>();
  auto* view = engine::findObjectOfType<CameraMovement>();
  auto* box = engine::findObjectOfType<AmmoBoxInteractable>();
  ASSERT_TRUE(player && view && box);
  int used = 0;
  box->onInteract.add([&] { ++used; });
  const Vec3 target = box->object().getComponent<engine::Collider>()->bounds().center;
  // Degrees the view is off the box, sideways and up.
  const auto off = [&] {
    const engine::Transform& eye = view->transform();
    const Vec3 d = glm::inverse(eye.rotation()) * (target - eye.position());
    return Vec2{glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)))};
  };
  const auto near = [&] {
    const Vec3 d = target - player->transform().position();
    return std::hypot(d.x, d.z) < 1.6f;
  };

  // Turn round to the box (behind, on the left), then walk to it keeping it ahead.
  bool faced = false;
  for (int i = 0; i < 60 * 6 && !faced; ++i) {
    device.look(*input, off());
    rt.frame(kDt);
    faced = std::abs(off().x) < 3 && std::abs(off().y) < 3;
  }
  device.look(*input, {0, 0});
  ASSERT_TRUE(faced) << device.name << ": the view is still " << off().x << " degrees off";
  device.walk(*input, true);
  for (int i = 0; i < 60 * 8 && !near(); ++i) {
    device.look(*input, off());
    rt.frame(kDt);
  }
  device.walk(*input, false);
  ASSERT_TRUE(near()) << device.name;
  for (int i = 0; i < 60 && (std::abs(off().x) > 2 || std::abs(off().y) > 2); ++i) {
    device.look(*input, off());
    rt.frame(kDt);
  }
  device.look(*input, {0, 0});
  frames(10, kDt);

  device.use(*input, true);
  frames(1, kDt);
  device.use(*input, false);
  frames(5, kDt);
  EXPECT_EQ(used, 1) << device.name << ": the box is used once";

  const float standing = player->transform().position().y;
  float highest = standing;
  device.jump(*input, true);
  for (int i = 0; i < 40; ++i) {
    rt.frame(kDt);
    highest = std::max(highest, player->transform().position().y);
  }
  device.jump(*input, false);
  EXPECT_GT(highest - standing, 0.3f) << device.name << ": a jump";
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfPlaying, ModularCourseDevices, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
