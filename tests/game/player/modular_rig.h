#pragma once
// A modular player on a floor, built in code: capsule 2 m high with radius 0.5 (its centre at the
// object's position), the controller, the core, the input reader, every movement mode on its own
// layer, the camera rig and the updater; and the scene's interpolation controller. Frames of 1/50 s
// line up with the physics steps, one step per frame.
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/player/camera_movement.h"
#include "game/player/modular/camera_motion.h"
#include "game/player/modular/interpolation.h"
#include "game/player/modular/ladder_movement.h"
#include "game/player/modular/ledge_movement.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_movement_core.h"
#include "game/player/modular/sliding_movement.h"
#include "game/player/modular/swimming.h"
#include "game/player/modular/vault_movement.h"
#include "game/player/modular/wallrun_movement.h"
#include "support/engine_test.h"

class ModularRigTest : public gwtest::EngineTest {
 protected:
  static constexpr float kDt = 0.02f;
  static constexpr int kLadder = 10, kWallRun = 11, kVault = 12, kLedge = 13, kWater = 14;

  void SetUp() override {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    engine::SceneObject::create("Interpolation").addComponent<InterpolationController>();
    box("Floor", {0, -0.5f, 0}, {200, 1, 200});
  }

  // A box collider centred at `centre`, on `layer`, turned by `yaw` degrees.
  engine::SceneObject& box(const char* name, engine::Vec3 centre, engine::Vec3 size, int layer = 0, float yaw = 0) {
    auto& o = engine::SceneObject::create(name);
    o.setLayer(layer);
    o.transform().setPosition(centre);
    o.transform().setEulerAngles({0, yaw, 0});
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
  }

  // The player standing at `feet`, facing `yaw`, after `settle` frames; `modes` false leaves the
  // movement modes out.
  void spawnPlayer(engine::Vec3 feet = {0, 0, 0}, float yaw = 0, bool modes = true, int settle = 10) {
    auto root = engine::SceneObject::createDetached("Player");
    root->setTag("Player");
    root->transform().setPosition(feet + engine::Vec3{0, 1.05f, 0});
    root->transform().setEulerAngles({0, yaw, 0});
    cc = &root->addComponent<engine::CharacterController>();
    cc->height = 2;
    cc->radius = 0.5f;
    cc->skinWidth = 0.02f;
    controller = &root->addComponent<PlayerController>();
    controller->collisionLayer = engine::LayerMask{1u | 1u << kLadder | 1u << kWallRun | 1u << kVault | 1u << kLedge};
    core = &root->addComponent<PlayerMovementCore>();
    playerInput = &root->addComponent<PlayerInput>();
    if (modes) {
      wallrun = &root->addComponent<WallrunMovement>();
      wallrun->changeTo = Status::wallRunning;
      wallrun->wallrunLayer = engine::LayerMask::of(kWallRun);
      vault = &root->addComponent<VaultMovement>();
      vault->changeTo = Status::vaulting;
      vault->vaultLayer = engine::LayerMask::of(kVault);
      slide = &root->addComponent<SlidingMovement>();
      slide->changeTo = Status::sliding;
      ladder = &root->addComponent<LadderMovement>();
      ladder->changeTo = Status::climbingLadder;
      ladder->ladderLayer = engine::LayerMask::of(kLadder);
      grab = &root->addComponent<GrabLedgeMovement>();
      grab->changeTo = Status::grabbedLedge;
      grab->ledgeLayer = engine::LayerMask::of(kLedge);
      climb = &root->addComponent<ClimbLedgeMovement>();
      climb->changeTo = Status::climbingLedge;
      surface = &root->addComponent<SurfaceSwimmingMovement>();
      surface->changeTo = Status::surfaceSwimming;
      surface->topWaterLayer = engine::LayerMask::of(kWater);
      underwater = &root->addComponent<UnderwaterSwimmingMovement>();
      underwater->changeTo = Status::underwaterSwimming;
    }
    root->addComponent<InterpolatedTransformUpdater>();
    auto& level = root->adoptChild(engine::SceneObject::createDetached("CamLevel"));
    level.transform().setLocalPosition({0, 0.8f, 0});
    camLevel = &level.addComponent<AnimateCameraLevel>();
    auto& leanObject = level.adoptChild(engine::SceneObject::createDetached("Lean"));
    lean = &leanObject.addComponent<AnimateLean>();
    auto& cam = leanObject.adoptChild(engine::SceneObject::createDetached("Camera"));
    look = &cam.addComponent<CameraMovement>();
    player = &rt.scene().adopt(std::move(root));
    look->characterBody = player;
    // Every status change, as the scene's wiring passes it on.
    controller->onStatusChange.add([this](int s) {
      statuses.push_back(static_cast<Status>(s));
      for (MovementType* m : player->getComponents<MovementType>()) m->PlayerStatusChange(static_cast<Status>(s));
    });
    frames(settle, kDt);
  }

  // Whether the status events hold `a` followed at once by `b`.
  bool followed(Status a, Status b) const {
    for (size_t i = 0; i + 1 < statuses.size(); ++i) {
      if (statuses[i] == a && statuses[i + 1] == b) return true;
    }
    return false;
  }
  engine::Vec3 position() const { return player->transform().position(); }
  void hold(engine::KeyCode key, bool on = true) { input->setKey(key, on); }
  // Runs until `done` or `seconds` have passed; true when done.
  template <class F>
  bool runUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      rt.frame(kDt);
    }
    return done();
  }

  engine::ScriptedInput* input = nullptr;
  engine::SceneObject* player = nullptr;
  engine::CharacterController* cc = nullptr;
  PlayerController* controller = nullptr;
  PlayerMovementCore* core = nullptr;
  PlayerInput* playerInput = nullptr;
  WallrunMovement* wallrun = nullptr;
  VaultMovement* vault = nullptr;
  SlidingMovement* slide = nullptr;
  LadderMovement* ladder = nullptr;
  GrabLedgeMovement* grab = nullptr;
  ClimbLedgeMovement* climb = nullptr;
  SurfaceSwimmingMovement* surface = nullptr;
  UnderwaterSwimmingMovement* underwater = nullptr;
  AnimateCameraLevel* camLevel = nullptr;
  AnimateLean* lean = nullptr;
  CameraMovement* look = nullptr;
  std::vector<Status> statuses;
};
