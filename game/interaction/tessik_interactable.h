#pragma once
// The base of everything the player can look at and use (doors, keys, lamps, generators, items). The
// camera's look check (CameraManager) calls OnRaycast() on every check while the object is looked at,
// OnRaycastFinish() once when the look moves away, and OnInteract() when the object's key goes down.
// Every interactable writes its prompt into the one shared label of the scene registry
// (SceneManagment), which it copies on its first frame.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/input/key_code.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine

namespace Tessik {

class Interactable : public engine::Component {
 public:
  GW_REFLECT_AS(Interactable, "Tessik.Interactable");

  // Off: no prompt, and use is ignored.
  bool InteractEnabled = true;
  // Prefix the prompt with the key's name in brackets ("[E]").
  bool ShowKeyCode = true;
  engine::KeyCode InteractKey = engine::KeyCode::E;
  std::string InteractionText;
  engine::AudioClip* InteractSound = nullptr;
  engine::EventList<> InteractionEvent;
  // The shared prompt label (copied from the scene registry on the first frame).
  engine::Ref<engine::Text> InteractText;

  virtual void OnRaycast() {}
  virtual void OnRaycastFinish() {}
  virtual void OnInteract() {}

  // The key's name as prompts spell it ("E").
  std::string keyName() const;

 protected:
  // Takes the shared prompt label from the scene registry, when there is one.
  void copyPromptLabel();
  // Shows the shared label with `text`, or hides it.
  void showPrompt(const std::string& text);
  void hidePrompt();
  // The prompt of most interactables: "[E]" + InteractionText (with a blank after the bracket when
  // asked), or the text alone without ShowKeyCode; hidden while InteractEnabled is off.
  void showLookPrompt(bool blankAfterKey);
  // Plays InteractSound once on `source`, when both exist.
  void playInteractSound(engine::AudioSource* source);
};

}  // namespace Tessik
