#pragma once
// The codes of the keys the player has picked up in this scene, in pick-up order (one per scene,
// found by type). Keys are never removed.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Tessik {

class KeyManager : public engine::Component {
 public:
  GW_REFLECT(KeyManager);

  std::vector<std::string> KeyCode;
};

}  // namespace Tessik
