#pragma once
// The enemy tests step whole frames of 0.05 s, so that the times the behaviours count line up with
// the frames exactly (float seconds do not always add up to a whole number of frames).
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_static.h"
#include "engine/physics/collider.h"
#include "support/engine_test.h"

class FrameStepsTest : public gwtest::EngineTest {
 protected:
  static constexpr float kDt = 0.05f;

  void advance(float seconds) { frames(static_cast<int>(std::lround(seconds / kDt)), kDt); }

  // A 40 m square of walkable ground with its top at y = 0; false when no navigation mesh came out.
  bool buildWalkableGround() {
    auto& ground = engine::SceneObject::create("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {40, 1, 40};
    ground.addComponent<engine::NavigationStatic>();
    return rt.service<engine::NavWorld>().buildNavMesh();
  }
};
