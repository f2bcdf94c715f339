/*
 * Registers the input module's reflected types in one call; a further one would be added here.
 */
#include "engine/input/input_types.h"

#include "engine/core/builder.h"
#include "engine/input/input_settings.h"
#include "engine/input/on_screen_controls.h"

namespace engine {

void registerInputTypes() {
  registerType<AxisBinding>();
  registerType<InputSettings>();
  registerType<OnScreenControls>();
}

}  // namespace engine
