#pragma once
// The modular player's interaction hint: a key badge holding the interact key's name and, beside it,
// the description of what is looked at. The badge keeps its authored size for a one-letter key and
// grows by addRatio of that width for every further letter; the description moves right by as much, so
// that it never sits under the badge. Both are hidden until something is selected.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {
class Text;
class UiRect;
}  // namespace engine

class InteractionControllerUI : public engine::Component {
 public:
  GW_REFLECT(InteractionControllerUI);

  engine::Ref<engine::UiRect> buttonImg;
  engine::Ref<engine::Text> buttonText;
  engine::Ref<engine::Text> interactText;
  float addRatio = 0.375f;
  engine::Ref<engine::UiRect> interactRect;
  float interactDefaultX = 0;
  std::string code = "E";
  engine::Vec2 defaultSize{0, 0};

  void firstFrame() override;

  // The key name shown in the badge, kept in upper case.
  void SetCode(std::string c);
  // Sizes the badge for `code`, fills it and the description `desc`, and moves the description clear.
  void UpdateInteract(std::string desc);
  // Shows or hides the badge and the description.
  void InteractableSelected(bool selected);
};
