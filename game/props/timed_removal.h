#pragma once
// Objects that remove themselves a fixed time after their first frame: an enemy's leftover
// (DestroyEnemyObject, 3 s) and a piece of debris or effect (DestroyGameComponent, 2 s).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class DestroyEnemyObject : public engine::Component {
 public:
  GW_REFLECT(DestroyEnemyObject);
  void firstFrame() override;
};

class DestroyGameComponent : public engine::Component {
 public:
  GW_REFLECT(DestroyGameComponent);
  void firstFrame() override;
};
