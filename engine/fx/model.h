#pragma once
// Models: named assets that point at a glTF 2.0 file (.glb or .gltf) of the content folder, drawn by a
// renderer whose `model` field names them (instead of its primitive shape). The asset holds the file's
// path only: the game logic never needs the geometry, so a headless run reads no model file. The
// desktop loads the file when the model is first drawn; --check-content loads every model's file.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"

namespace engine {

class Model : public Asset {
 public:
  GW_REFLECT(Model);
  const TypeInfo* assetType() const override { return &typeInfo(); }

  std::string file;  // relative to the content folder, "models/zombie.glb"
};

}  // namespace engine
