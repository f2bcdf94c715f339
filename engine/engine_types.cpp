/*
 * Runs the modules' type registrations in one fixed sequence behind a once flag, so repeated or
 * concurrent calls register the types a single time. A caller that arrives during the first run
 * waits until it has finished.
 */
#include "engine/engine_types.h"

#include <mutex>

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/fx/fx_types.h"
#include "engine/input/input_types.h"
#include "engine/nav/nav_types.h"
#include "engine/packages/packages_types.h"
#include "engine/persist/persist_types.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

void registerEngineTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerInputTypes();
    registerPhysicsTypes();
    registerAnimationTypes();
    registerAudioTypes();
    registerFxTypes();
    registerUiTypes();
    registerNavTypes();
    registerPersistTypes();
    registerPackagesTypes();
  });
}

}  // namespace engine
