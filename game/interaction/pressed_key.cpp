/*
 * Polls every key code in the physics step and writes the held one into the Text on its own
 * object, doing nothing without that component.
 */
#include "game/interaction/pressed_key.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"

namespace Tessik {

GW_DEFINE_TYPE(PressedKey) { t.field("text", &PressedKey::text); }

void PressedKey::created() { text = getComponent<engine::Text>(); }

void PressedKey::physicsStep() {
  if (!text) return;
  const engine::Input& in = engine::Runtime::current().service<engine::Input>();
  for (engine::KeyCode k : engine::allKeyCodes()) {
    // No break here: each held key overwrites the one before.
    if (in.key(k)) text->text = "PRESSED KEY:  " + std::string(engine::keyName(k));
  }
}

}  // namespace Tessik
