#pragma once
// Shows the gold balance in the UI text on the same object, every frame.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Text;
}

class TotalGold : public engine::Component {
 public:
  GW_REFLECT(TotalGold);

  engine::Ref<engine::Text> text;

  void created() override;
  void frame() override;
};
