#pragma once
// A debug display: every physics step its label names the last held key in key-code order
// ("PRESSED KEY:  E"); with no key held it keeps its text.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Text;
}

namespace Tessik {

class PressedKey : public engine::Component {
 public:
  GW_REFLECT(PressedKey);

  engine::Ref<engine::Text> text;

  void created() override;
  void physicsStep() override;
};

}  // namespace Tessik
