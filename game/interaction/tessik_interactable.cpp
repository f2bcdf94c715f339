/*
 * Implements the prompt handling that derived interactables share: they copy the label once, then
 * show or hide it from their look callbacks. Without a label the prompt calls do nothing.
 */
#include "game/interaction/tessik_interactable.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/ui/text.h"
#include "game/interaction/scene_managment.h"

namespace Tessik {

GW_DEFINE_TYPE(Interactable) {
  t.field("InteractEnabled", &Interactable::InteractEnabled);
  t.field("ShowKeyCode", &Interactable::ShowKeyCode);
  t.field("InteractKey", &Interactable::InteractKey);
  t.field("InteractionText", &Interactable::InteractionText);
  t.field("InteractSound", &Interactable::InteractSound);
  t.field("InteractionEvent", &Interactable::InteractionEvent);
  t.field("InteractText", &Interactable::InteractText);
}

std::string Interactable::keyName() const { return std::string(engine::keyName(InteractKey)); }

void Interactable::copyPromptLabel() {
  // Without a registry InteractText keeps its value.
  if (SceneManagment* registry = SceneManagment::instance.get()) InteractText = registry->InteractText;
}

void Interactable::showPrompt(const std::string& text) {
  if (!InteractText) return;
  InteractText->text = text;
  InteractText->object().setActive(true);
}

void Interactable::hidePrompt() {
  // The label is shared, so this hides whichever interactable's prompt is showing.
  if (InteractText) InteractText->object().setActive(false);
}

void Interactable::showLookPrompt(bool blankAfterKey) {
  if (!InteractEnabled) {
    hidePrompt();
    return;
  }
  // For key E and the text "Open Lamp" this gives "[E]Open Lamp", or "[E] Open Lamp" with
  // blankAfterKey.
  showPrompt(ShowKeyCode ? "[" + keyName() + (blankAfterKey ? "] " : "]") + InteractionText : InteractionText);
}

void Interactable::playInteractSound(engine::AudioSource* source) {
  if (source && InteractSound) source->playOneShot(InteractSound);
}

}  // namespace Tessik
