#pragma once
// Shared by the persist tests: a data-asset type with one field of each kind a file holds, and a
// scratch folder per test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "engine/persist/data_asset.h"

namespace persisttest {

enum class Grade { Common, Rare, Epic };

struct Bar {
  GW_REFLECT(Bar);
  float fill = 0.5f;
  std::string label = "DMG";
};

struct GunAsset : engine::DataAsset {
  GW_REFLECT(GunAsset);
  std::string name = "Pistol";
  int Damage = 3;
  float Reload = 0.25f;
  bool Buy = false;
  Grade grade = Grade::Common;
  engine::Vec3 offset{0, 1, 2};
  std::vector<int> prices{500, 1000};
  Bar bar;
  engine::Ref<engine::SceneObject> model;  // references are not part of the file
};

class ScratchFolder : public ::testing::Test {
 protected:
  ScratchFolder() {
    engine::log::clearCaptured();
    std::string pattern = (std::filesystem::temp_directory_path() / "gw-persist-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~ScratchFolder() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

}  // namespace persisttest
