#pragma once
// A runtime with a 1280x720 screen and a camera at the origin looking along +z, and the draw list its
// render service builds.
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"
#include "engine/fx/screen.h"
#include "engine/render/render_world.h"
#include "support/engine_test.h"

namespace gwtest {

class RenderTest : public EngineTest {
 protected:
  RenderTest() {
    engine::screen() = {1280, 720};
    auto& o = engine::SceneObject::create("Main Camera");
    o.setTag("MainCamera");
    camera = &o.addComponent<engine::Camera>();
  }
  ~RenderTest() override { engine::screen() = saved; }

  const engine::DrawList& build() { return rt.service<engine::RenderWorld>().build(1280, 720); }

  // An object at `position`, on `layer`.
  static engine::SceneObject& at(const char* name, engine::Vec3 position, int layer = 0) {
    auto& o = engine::SceneObject::create(name);
    o.transform().setPosition(position);
    o.setLayer(layer);
    return o;
  }

  engine::Camera* camera = nullptr;
  engine::Screen saved = engine::screen();
};

}  // namespace gwtest
