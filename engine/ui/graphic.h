#pragma once
// Graphics: the visible widgets (text, images). They are the targets of pointer events unless
// `raycastTarget` is off. Enabled = shown.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Graphic : public Component {
 public:
  GW_REFLECT(Graphic);

  Color color = colors::white;
  bool raycastTarget = true;

  // `color` with the alpha of the canvas groups above.
  Color drawColor() const;

  void activated() override;
  void deactivated() override;
};

}  // namespace engine
