#pragma once
// Swaps the enemy body's material between its default look (materials[0]) and the electric one
// (materials[1]).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

class changeMaterial : public engine::Component {
 public:
  GW_REFLECT(changeMaterial);

  std::vector<engine::Material*> materials;
  engine::Ref<engine::Renderer> rend;

  void firstFrame() override;
  // Back to the default look; the first activation comes before the first frame and changes nothing.
  void activated() override;

  void materialElectric();
  void materialDefault();

 private:
  void use(size_t index);
};
