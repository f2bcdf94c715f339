/*
 * Lays the hint out from the badge size and text position recorded on the first frame.
 * UpdateInteract computes from those records and not from the current layout, so calling it every
 * frame does not make the badge grow or the text drift. SetCode only stores the name; the badge
 * shows it at the next UpdateInteract.
 */
#include "game/interaction/interaction_controller_ui.h"

#include <algorithm>
#include <cctype>

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

GW_DEFINE_TYPE(InteractionControllerUI) {
  t.field("buttonImg", &InteractionControllerUI::buttonImg);
  t.field("buttonText", &InteractionControllerUI::buttonText);
  t.field("interactText", &InteractionControllerUI::interactText);
  t.field("addRatio", &InteractionControllerUI::addRatio);
  t.field("interactRect", &InteractionControllerUI::interactRect);
  t.field("interactDefaultX", &InteractionControllerUI::interactDefaultX);
  t.field("code", &InteractionControllerUI::code);
  t.field("defaultSize", &InteractionControllerUI::defaultSize);
  t.method("SetCode", &InteractionControllerUI::SetCode);
  t.method("UpdateInteract", &InteractionControllerUI::UpdateInteract);
  t.method("InteractableSelected", &InteractionControllerUI::InteractableSelected);
}

void InteractionControllerUI::firstFrame() {
  if (interactText) interactRect = interactText->object().getComponent<engine::UiRect>();
  if (interactRect) interactDefaultX = interactRect->anchoredPosition.x;
  // Until this is recorded defaultSize is zero, and UpdateInteract would give the badge no size.
  if (buttonImg) defaultSize = buttonImg->sizeDelta;
  InteractableSelected(false);
}

void InteractionControllerUI::SetCode(std::string c) {
  // The unsigned char parameter matters: std::toupper is undefined for negative values other than
  // EOF, which a plain char can hold.
  std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  code = std::move(c);
}

void InteractionControllerUI::UpdateInteract(std::string desc) {
  // With a width of 40 and a ratio of 0.375, "TAB" adds 40 * 0.375 * 2 = 30 and "E" adds nothing.
  // The size becomes a float before 1 is subtracted, so an empty code gives -1 instead of wrapping
  // around.
  const float extra = defaultSize.x * addRatio * (static_cast<float>(code.size()) - 1);
  if (buttonImg) buttonImg->sizeDelta = {defaultSize.x + extra, defaultSize.y};
  if (buttonText) buttonText->text = code;
  if (interactText) interactText->text = std::move(desc);
  if (interactRect) interactRect->anchoredPosition.x = interactDefaultX + extra;
}

void InteractionControllerUI::InteractableSelected(bool selected) {
  if (buttonImg) buttonImg->object().setActive(selected);
  if (interactText) interactText->object().setActive(selected);
}
