/*
 * Keeps a barricade's health and removes the block when it runs out. TakeDamage() updates the door
 * first and then calls DestroyBlock(), which handles only the sound and the removal.
 */
#include "game/interaction/block.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/fx/renderer.h"
#include "game/interaction/general_interactable.h"

namespace Tessik {

GW_DEFINE_TYPE(Block) {
  t.field("Health", &Block::Health);
  t.field("DoorRotation", &Block::DoorRotation);
  t.field("BreakSound", &Block::BreakSound);
  t.method("DestroyBlock", &Block::DestroyBlock);
}

void Block::created() { DoorRotation = object().root().getComponentInChildren<GeneralInteractable>(true); }

void Block::TakeDamage(float amount) {
  // At -100 a hit, 75 health goes to 55, 35, 15 and -5, so the fourth breaks it.
  Health += amount / 5;
  if (Health > 0) return;
  if (GeneralInteractable* door = DoorRotation.get()) {
    // The entry goes before BlockBroke(), so the door sees a list without this block.
    std::erase_if(door->Blocks, [&](const engine::Ref<engine::SceneObject>& b) { return b.get() == &object(); });
    door->BlockBroke();
  }
  DestroyBlock();
}

void Block::DestroyBlock() {
  if (auto* mesh = object().getComponentInChildren<engine::Renderer>(true)) mesh->setEnabled(false);
  // This door is searched for among the parents, not taken from DoorRotation; without one the
  // block breaks silently.
  GeneralInteractable* door = object().getComponentInParent<GeneralInteractable>();
  if (door && door->SoundSystem && BreakSound && door->AudioSource) door->AudioSource->playOneShot(BreakSound);
  engine::destroy(object());
}

}  // namespace Tessik
