/*
 * Registers the NavigationStatic marker type for reflection, with no fields to expose.
 */
#include "engine/nav/navigation_static.h"

#include "engine/core/builder.h"

namespace engine {

GW_DEFINE_TYPE(NavigationStatic) {}

}  // namespace engine
