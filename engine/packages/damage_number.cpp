/*
 * Keeps floating numbers in a per-runtime service that also supplies their labels to the render
 * world. A number joins the service's live list when activated and leaves it when deactivated or
 * destroyed, so the raw pointers there stay valid. Its first frame searches that list for an older
 * number to merge into; later frames only age it, raise it and finally destroy its object.
 */
#include "engine/packages/damage_number.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/render/render_world.h"
#include "engine/render/world_label.h"

namespace engine {

// The live numbers of a runtime, for merging, and for the render service to show where they are.
class DamageNumbers : public Service, public WorldLabelSource {
 public:
  explicit DamageNumbers(Runtime& rt) : runtime_(rt) { rt.service<RenderWorld>().addLabels(*this); }
  ~DamageNumbers() override {
    if (RenderWorld* r = runtime_.findService<RenderWorld>()) r->removeLabels(*this);
  }

  void worldLabels(std::vector<WorldLabel>& out) const override {
    for (const DamageNumber* n : live)
      out.push_back({n->transform().position(), n->text(), withAlpha(n->color, n->color.a * n->alpha())});
  }

  std::vector<DamageNumber*> live;
  uint64_t spawned = 0;

 private:
  Runtime& runtime_;
};

GW_DEFINE_TYPE(DamageNumber) {
  t.field("value", &DamageNumber::value);
  t.field("combinationGroup", &DamageNumber::combinationGroup);
  t.field("prefix", &DamageNumber::prefix);
  t.field("showValue", &DamageNumber::showValue);
  t.field("decimals", &DamageNumber::decimals);
  t.field("color", &DamageNumber::color);
  t.field("lifetime", &DamageNumber::lifetime);
  t.field("riseSpeed", &DamageNumber::riseSpeed);
  t.field("fadeTime", &DamageNumber::fadeTime);
}

DamageNumber* DamageNumber::spawn(const Template& numberTemplate, float value, const Vec3& position) {
  SceneObject& copy = instantiate(numberTemplate, position, Quat{1, 0, 0, 0});
  auto* number = copy.getComponent<DamageNumber>();
  if (!number) {
    log::error("damage number: template \"" + numberTemplate.assetName() + "\" has no DamageNumber on its root");
    destroy(copy);
    return nullptr;
  }
  number->value = value;
  return number;
}

DamageNumber::~DamageNumber() {
  // Covers a number destroyed while still listed; the runtime or the service may already be gone
  // by then, hence the null checks.
  if (!listed_) return;
  if (auto* rt = Runtime::currentOrNull()) {
    if (auto* numbers = rt->findService<DamageNumbers>()) std::erase(numbers->live, this);
  }
}

void DamageNumber::activated() {
  auto& numbers = Runtime::current().service<DamageNumbers>();
  // Assigned once and starting at 1, so a number that is switched off and on keeps its place in
  // the age order.
  if (!order_) order_ = ++numbers.spawned;
  numbers.live.push_back(this);
  listed_ = true;
}

void DamageNumber::deactivated() {
  if (auto* numbers = Runtime::current().findService<DamageNumbers>()) std::erase(numbers->live, this);
  listed_ = false;
}

void DamageNumber::firstFrame() {
  if (combinationGroup.empty()) return;
  DamageNumber* oldest = nullptr;
  for (DamageNumber* n : Runtime::current().service<DamageNumbers>().live) {
    // Numbers already merged are passed over, since their objects are going away and a sum added
    // there would be lost.
    if (n != this && !n->merged_ && n->combinationGroup == combinationGroup && n->order_ < order_ &&
        (!oldest || n->order_ < oldest->order_)) {
      oldest = n;
    }
  }
  // Done after the loop, because destroying the newer object can change the live list.
  if (oldest) oldest->absorb(*this);
}

void DamageNumber::absorb(DamageNumber& newer) {
  // A 5 merging into an older 10 leaves one number showing 15, with its full lifetime ahead.
  value += newer.value;
  age_ = 0;
  // Stops the absorbed number from ageing, moving or being picked as a merge target before its
  // object is gone.
  newer.merged_ = true;
  destroy(newer.object());
}

void DamageNumber::frame() {
  if (merged_) return;
  const float dt = deltaTime();
  age_ += dt;
  transform().translate(vec3::up * (riseSpeed * dt), Space::World);
  if (age_ >= lifetime) destroy(object());
}

std::string DamageNumber::text() const {
  if (!showValue) return prefix;
  char buffer[64];
  // The longest float takes 39 digits, and with sign, point and six decimals it still fits the
  // buffer.
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 6), static_cast<double>(value));
  return prefix + buffer;
}

float DamageNumber::alpha() const {
  if (fadeTime <= 0) return age_ < lifetime ? color.a : 0.0f;
  // With lifetime 1 and fadeTime 0.3, age 0.85 gives 0.15 / 0.3, half of the colour's alpha; the
  // branch above avoids dividing by zero.
  return color.a * clamp01((lifetime - age_) / fadeTime);
}

}  // namespace engine
