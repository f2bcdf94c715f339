#pragma once
// Renderers: what the desktop draws for a scene object. A primitive shape, or a model (engine/fx/model.h)
// when `model` is set, in a colour, or with a material (shared, or a per-renderer instance), plus an
// optional property block whose values override the material's for this renderer only. A model is drawn
// in its own colours, multiplied by the renderer's colour; a skinned model is posed by the nearest
// animation controller on the renderer's object or above it. Enabled = drawn.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/fx/material.h"
#include "engine/fx/model.h"

namespace engine {

enum class PrimitiveShape { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

template <class E>
struct EnumNames;
template <>
struct EnumNames<PrimitiveShape> {
  static std::vector<std::pair<std::string, int>> values();
};

class Renderer : public Component {
 public:
  GW_REFLECT(Renderer);

  PrimitiveShape shape = PrimitiveShape::Box;
  Model* model = nullptr;                  // drawn instead of the shape when set
  Color color = colors::white;             // used when there is no material
  Material* material = nullptr;            // the shared material (or this renderer's instance)
  std::vector<Material*> sharedMaterials;  // every material of the renderer, first = `material`

  // This renderer's own copy of its material (made on first use, from `material` or, without one, from
  // `color`); it becomes `material`, so that changing it changes this renderer only.
  Material& materialInstance();
  // Replaces every material; the first becomes `material`.
  void setSharedMaterials(std::vector<Material*> materials);

  void setPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  // Copies the renderer's block into `out` (empty when none was set); nothing to copy when `out` is
  // already its unchanged copy.
  void getPropertyBlock(MaterialPropertyBlock& out) const {
    if (!out.sameRevision(block_)) out = block_;
  }
  bool hasPropertyBlock() const { return !block_.isEmpty(); }

  // What to draw: the block's value, else the material's, else the fallback.
  float floatProperty(std::string_view name, float fallback = 0) const;
  // The block's "_Color", else the material's colour, else `color`.
  Color drawColor() const;

  void activated() override;
  void deactivated() override;

 private:
  MaterialPropertyBlock block_;
  Material* instance_ = nullptr;
};

}  // namespace engine
