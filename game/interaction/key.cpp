#include "game/interaction/key.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "game/interaction/key_manager.h"

namespace Tessik {

GW_DEFINE_TYPE(Key) {
  t.base<Interactable>();
  t.field("KeyCode", &Key::KeyCode);
}

void Key::firstFrame() { copyPromptLabel(); }

void Key::OnRaycast() { showLookPrompt(false); }

void Key::OnRaycastFinish() { hidePrompt(); }

void Key::OnInteract() {
  if (!InteractEnabled) {
    hidePrompt();
    return;
  }
  // Without a key ring in the scene the key stays where it lies.
  auto* keys = engine::findObjectOfType<KeyManager>();
  if (!keys) return;
  keys->KeyCode.push_back(KeyCode);
  hidePrompt();
  engine::destroy(object());
}

}  // namespace Tessik
