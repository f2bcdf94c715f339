#pragma once
// Floating damage numbers. A template's root carries a DamageNumber; spawn() places a copy with a value.
// A number rises, holds, fades out over its last `fadeTime` seconds and removes its object at the end
// of its `lifetime`. On its first frame a number whose combination group is not empty merges into the
// oldest live number of the same group: that number takes the sum and starts its life again, and the
// new one goes away. The group can therefore be changed right after spawn().
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {

class Template;

class DamageNumber : public Component {
 public:
  GW_REFLECT(DamageNumber);
  ~DamageNumber() override;

  float value = 0;
  std::string combinationGroup;
  std::string prefix;     // shown before the value
  bool showValue = true;  // a kill marker may show its prefix alone
  int decimals = 0;
  Color color = colors::white;
  float lifetime = 1.0f;
  float riseSpeed = 1.0f;  // units per second, straight up
  float fadeTime = 0.3f;

  // A copy of `numberTemplate` at `position` showing `value`; null (and an error line) when the
  // template's root has no DamageNumber.
  static DamageNumber* spawn(const Template& numberTemplate, float value, const Vec3& position);

  std::string text() const;
  float alpha() const;

  void activated() override;
  void deactivated() override;
  void firstFrame() override;
  void frame() override;

 private:
  friend class DamageNumbers;
  void absorb(DamageNumber& newer);

  uint64_t order_ = 0;  // spawn order: lower is older
  float age_ = 0;
  bool merged_ = false;  // gone into another number
  bool listed_ = false;
};

}  // namespace engine
