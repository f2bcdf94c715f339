#pragma once
// A key lying in the world: using it adds its code to the scene's KeyManager and removes it.
#include <string>

#include "game/interaction/tessik_interactable.h"

namespace Tessik {

class Key : public Interactable {
 public:
  GW_REFLECT_AS(Key, "Tessik.Key");

  std::string KeyCode;

  void firstFrame() override;
  void OnRaycast() override;
  void OnRaycastFinish() override;
  void OnInteract() override;
};

}  // namespace Tessik
