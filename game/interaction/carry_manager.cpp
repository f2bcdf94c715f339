/*
 * Registers CarryManager without reflected members; Carried is shared static state.
 */
#include "game/interaction/carry_manager.h"

#include "engine/core/builder.h"

namespace Tessik {

GW_DEFINE_TYPE(CarryManager) {}

}  // namespace Tessik
