#pragma once
// Spins a dead body and removes it: from the frame it is enabled the object turns by random whole
// angles every frame, and it is destroyed lifetime + lifetime seconds after that first frame. Enemies
// carry it disabled; the freezing rocket enables it on an enemy it killed.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

class Destroy : public engine::Component {
 public:
  GW_REFLECT(Destroy);

  float lifetime = 2;

  void firstFrame() override;
  void frame() override;

 private:
  engine::Routine Remove();
};
