/*
 * Holds references for the package and publishes itself through the static instance, where
 * copyPromptLabel finds the label.
 */
#include "game/interaction/scene_managment.h"

#include "engine/core/builder.h"
#include "engine/fx/camera.h"
#include "engine/ui/text.h"

namespace Tessik {

GW_DEFINE_TYPE(SceneManagment) {
  t.field("MainCamera", &SceneManagment::MainCamera);
  t.field("Player", &SceneManagment::Player);
  t.field("CrosshairUI", &SceneManagment::CrosshairUI);
  t.field("EquipmentRoot", &SceneManagment::EquipmentRoot);
  t.field("InteractText", &SceneManagment::InteractText);
}

// Done on creation, since interactables read it on their first frame.
void SceneManagment::created() { instance = this; }

}  // namespace Tessik
