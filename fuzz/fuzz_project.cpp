// project.json: any text is either refused with errors or gives settings that the engine runs with.
// Accepted settings are applied as the game applies them, then a small world runs with them: a
// navigation mesh is built over a floor with a block on it, an agent walks it, a ball falls through
// the physics world and the named axes are read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/input_settings.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_settings.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/settings.h"

namespace {

struct Folder {
  std::filesystem::path dir;
  Folder() {
    engine::log::setEcho(false);
    dir = std::filesystem::temp_directory_path() / ("gw-fuzz-project-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Main.json") << R"({"objects": []})";
  }
  ~Folder() { std::filesystem::remove_all(dir); }
};

void runWorld() {
  engine::Runtime rt;
  engine::NavGeometry ground;
  ground.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
  ground.addBox({0, 0.75f, 0}, {1, 0.75f, 1});
  if (rt.service<engine::NavWorld>().build(ground)) {
    auto& walker = engine::SceneObject::create("Walker");
    walker.transform().setPosition({-5, 0, -5});
    walker.addComponent<engine::NavAgent>().setDestination({5, 0, 5});
  }
  auto& floor = engine::SceneObject::create("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<engine::BoxCollider>().size = {20, 1, 20};
  auto& ball = engine::SceneObject::create("Ball");
  ball.transform().setPosition({0, 3, 0});
  ball.addComponent<engine::SphereCollider>().radius = 0.25f;
  ball.addComponent<engine::RigidBody>();
  for (int i = 0; i < 3; ++i) {
    rt.frame(1.0f / 60);
    for (const engine::AxisBinding& axis : engine::inputSettings().axes) rt.service<engine::Input>().getAxis(axis.name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  std::ofstream(folder.dir / "project.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::ContentLibrary library(folder.dir);
  if (library.projectErrors().empty()) {
    engine::physicsSettings() = library.project().physics;
    engine::inputSettings() = library.project().input;
    engine::navSettings() = library.project().navigation;
    runWorld();
  }
  engine::physicsSettings() = engine::PhysicsSettings{};
  engine::inputSettings() = engine::InputSettings::defaults();
  engine::navSettings() = engine::NavSettings{};
  return 0;
}
