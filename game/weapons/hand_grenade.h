#pragma once
// Kills every enemy of a tag at once, from a scene event. The count of enemies alive is left alone, so
// it belongs outside counted waves.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class HandGrenade : public engine::Component {
 public:
  GW_REFLECT(HandGrenade);

  void DestroyAllEnemy(std::string tag);
};
