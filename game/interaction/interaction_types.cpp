/*
 * Registers the component types of the package with the engine, then adds the scene check to the
 * engine's content rules. The fields and methods of each type are described by the GW_DEFINE_TYPE
 * in its own file; this list only names the types. A new component therefore needs an include and
 * a line here besides its own definition.
 */
#include "game/interaction/interaction_types.h"

#include "engine/content/library.h"
#include "engine/core/builder.h"
#include "game/interaction/block.h"
#include "game/interaction/camera_manager.h"
#include "game/interaction/carry_manager.h"
#include "game/interaction/character_controller_slam.h"
#include "game/interaction/checker.h"
#include "game/interaction/general_interactable.h"
#include "game/interaction/generator.h"
#include "game/interaction/inspect_manager.h"
#include "game/interaction/interactable.h"
#include "game/interaction/interaction_content_rules.h"
#include "game/interaction/interaction_controller.h"
#include "game/interaction/interaction_controller_ui.h"
#include "game/interaction/interaction_manager.h"
#include "game/interaction/key.h"
#include "game/interaction/key_manager.h"
#include "game/interaction/pressed_key.h"
#include "game/interaction/rigidbody_slam.h"
#include "game/interaction/scene_managment.h"
#include "game/interaction/throw_damage.h"

void registerInteractionTypes() {
  engine::registerType<Tessik::SceneManagment>();
  engine::registerType<Tessik::CameraManager>();
  engine::registerType<Tessik::InteractionManager>();
  engine::registerType<Tessik::PressedKey>();
  // The plain Interactable from the global namespace, which InteractionController looks for.
  // Tessik::Interactable is a different class and is not registered here; types such as
  // InteractionManager take in its fields through t.base.
  engine::registerType<Interactable>();
  engine::registerType<InteractionController>();
  engine::registerType<InteractionControllerUI>();
  engine::registerType<Tessik::KeyManager>();
  engine::registerType<Tessik::Key>();
  engine::registerType<Tessik::GeneralInteractable>();
  engine::registerType<Tessik::Block>();
  engine::registerType<Tessik::Checker>();
  engine::registerType<Tessik::CharacterControllerSlam>();
  engine::registerType<Tessik::RigidbodySlam>();
  engine::registerType<Tessik::CarryManager>();
  engine::registerType<Tessik::InspectManager>();
  engine::registerType<Tessik::Generator>();
  engine::registerType<ThrowDamage>();
  // Not a type but a function: it receives a scene and a list to which it appends the problems
  // found.
  engine::addSceneRule(Tessik::checkInteractionContent);
}
