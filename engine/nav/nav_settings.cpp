#include "engine/nav/nav_settings.h"

namespace engine {

NavSettings& navSettings() {
  static NavSettings settings;
  return settings;
}

}  // namespace engine
