#pragma once
// Materials: shared, named assets with a colour ("_Color"), an optional surface texture and named float
// and colour parameters that the desktop's shaders read (e.g. "_DissolveAmount"). A material property block carries
// per-renderer values that override the material's without copying it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {

struct NamedFloat {
  GW_REFLECT(NamedFloat);
  std::string name;
  float value = 0;
};

struct NamedColor {
  GW_REFLECT(NamedColor);
  std::string name;
  Color value = colors::white;
};

// Named values; a name that was never set reads 0 (floats) or clear (colours).
class NamedValues {
 public:
  std::vector<NamedFloat> floats;
  std::vector<NamedColor> colors;

  bool hasFloat(std::string_view name) const;
  float getFloat(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  bool hasColor(std::string_view name) const;
  Color getColor(std::string_view name) const;
  void setColor(std::string_view name, const Color& value);
};

class Material : public Asset, public NamedValues {
 public:
  GW_REFLECT(Material);
  const TypeInfo* assetType() const override { return &typeInfo(); }

  std::string shader = "Standard";  // how the desktop draws it: "Standard", "Unlit", "Dissolve", "Line"...
  Color color = colors::white;      // the "_Color" parameter
  // The surface's picture: textures/<texture>.png of the content, multiplied by the colour; empty =
  // plain colour. Only the desktop reads the file. With `textureScale` above 0 the picture repeats every
  // that many world units along the surface (floors, walls); at 0 it covers each face of the shape once
  // (crates, barrels).
  std::string texture;
  float textureScale = 0;

  // As NamedValues, where "_Color" is `color`.
  bool hasColor(std::string_view name) const;
  Color getColor(std::string_view name) const;
  void setColor(std::string_view name, const Color& value);
};

class MaterialPropertyBlock {
 public:
  bool isEmpty() const { return values_.floats.empty() && values_.colors.empty(); }
  void clear();

  bool hasFloat(std::string_view name) const { return values_.hasFloat(name); }
  float getFloat(std::string_view name) const { return values_.getFloat(name); }
  void setFloat(std::string_view name, float value);
  bool hasColor(std::string_view name) const { return values_.hasColor(name); }
  Color getColor(std::string_view name) const { return values_.getColor(name); }
  void setColor(std::string_view name, const Color& value);

  // Whether `other` holds the same values for certain: one is a copy of the other, neither changed
  // since. Copying a block onto its own copy can be skipped (enemies read theirs every frame).
  bool sameRevision(const MaterialPropertyBlock& other) const { return revision_ == other.revision_; }

 private:
  void changed();

  NamedValues values_;
  uint64_t revision_ = 0;  // 0 while never set; a change takes a number no block had before
};

}  // namespace engine
