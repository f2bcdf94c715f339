#pragma once
// Shared by the content tests: a few core-only types that scene files can name, and a scratch
// content folder written file by file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/persist/data_asset.h"

namespace contenttest {

inline std::vector<std::string> trace;

struct Stock : engine::DataAsset {
  GW_REFLECT(Stock);
  int rockets = 0;
  std::string label;
};

struct Clip : engine::Asset {
  GW_REFLECT(Clip);
  float length = 1;
  Stock* stock = nullptr;
  Clip* next = nullptr;
};

struct Probe : engine::Component {
  GW_REFLECT(Probe);
  int count = 0;
  float speed = 1;
  std::string label;
  engine::Vec3 offset{0, 0, 0};
  engine::LayerMask mask;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Transform> pivot;
  engine::Ref<Probe> peer;
  engine::Template* spawn = nullptr;
  Stock* stock = nullptr;
  Clip* clip = nullptr;
  std::vector<engine::Ref<engine::SceneObject>> list;
  engine::EventList<> onHit;
  engine::EventList<int> onScore;

  void activated() override { trace.push_back(label + ".activated"); }
  void deactivated() override { trace.push_back(label + ".deactivated"); }
  void Hit() { trace.push_back(label + ".Hit"); }
  void Score(int points) { trace.push_back(label + ".Score " + std::to_string(points)); }
};

struct Marker : engine::Component {
  GW_REFLECT(Marker);
  int id = 0;
};

void registerTestTypes();

// A content folder in a fresh temporary directory; DataAssets is emptied afterwards, since each test
// loads its own.
class ContentDir : public ::testing::Test {
 protected:
  ContentDir() {
    registerTestTypes();
    engine::log::clearCaptured();
    trace.clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "gw-content-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~ContentDir() override {
    library.reset();
    engine::DataAssets::clear();
    std::filesystem::remove_all(dir);
  }

  void write(const std::string& relative, const std::string& text) {
    const auto file = dir / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // A project listing `scenes`, the tags "Player" and "Enemy" and the layers "Player" (8), "Enemy" (9).
  void project(const std::string& scenes = R"(["Start", "Next"])") {
    write("project.json", R"({"scenes": )" + scenes + R"(, "tags": ["Player", "Enemy"],
                             "layers": {"8": "Player", "9": "Enemy"}})");
  }
  engine::ContentLibrary& open() {
    library = std::make_unique<engine::ContentLibrary>(dir);
    return *library;
  }

  std::filesystem::path dir;
  std::unique_ptr<engine::ContentLibrary> library;
};

}  // namespace contenttest
