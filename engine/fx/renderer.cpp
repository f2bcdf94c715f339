/*
 * Joins a renderer to the effects world while it is active and settles which material, colour and
 * float values it is drawn with. Lookups go from the property block to the material and then to a
 * default, so a block overrides without touching a shared material. `materialInstance()` swaps a
 * private copy into `material`, and `setSharedMaterials()` can swap it out again.
 */
#include "engine/fx/renderer.h"

#include <memory>

#include "engine/core/builder.h"
#include "engine/fx/fx_world.h"

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<PrimitiveShape>::values() {
  return {{"None", 0}, {"Box", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Cylinder", 4}, {"Plane", 5}, {"Quad", 6}};
}

GW_DEFINE_TYPE(Renderer) {
  t.field("shape", &Renderer::shape);
  t.field("model", &Renderer::model);
  t.field("color", &Renderer::color);
  t.field("material", &Renderer::material);
  t.field("sharedMaterials", &Renderer::sharedMaterials);
}

void Renderer::activated() { FxWorld::join(*this); }
void Renderer::deactivated() { FxWorld::leave(*this); }

Material& Renderer::materialInstance() {
  // The cached copy counts only while it is still `material`; once another material is assigned,
  // the next call copies that one instead.
  if (instance_ && material == instance_) return *instance_;
  auto copy = std::make_unique<Material>();
  if (material) {
    *copy = *material;
    copy->setAssetName(material->assetName() + " (Instance)");
  } else {
    copy->color = color;
    copy->setAssetName(name() + " (Instance)");
  }
  // Instances live as long as the runtime, so that template copies of this renderer never point at a
  // material that is gone.
  instance_ = &Runtime::current().service<FxWorld>().keepMaterial(std::move(copy));
  // Slot 0 follows only if it held the old material, so this must run before `material` is
  // overwritten.
  if (!sharedMaterials.empty() && sharedMaterials[0] == material) sharedMaterials[0] = instance_;
  material = instance_;
  return *instance_;
}

void Renderer::setSharedMaterials(std::vector<Material*> materials) {
  sharedMaterials = std::move(materials);
  material = sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

float Renderer::floatProperty(std::string_view name, float fallback) const {
  if (block_.hasFloat(name)) return block_.getFloat(name);
  if (material && material->hasFloat(name)) return material->getFloat(name);
  return fallback;
}

Color Renderer::drawColor() const {
  if (block_.hasColor("_Color")) return block_.getColor("_Color");
  return material ? material->color : color;
}

}  // namespace engine
