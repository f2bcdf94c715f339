/*
 * Exposes the list of collected codes to reflection; Key::OnInteract appends to it.
 */
#include "game/interaction/key_manager.h"

#include "engine/core/builder.h"

namespace Tessik {

GW_DEFINE_TYPE(KeyManager) { t.field("KeyCode", &KeyManager::KeyCode); }

}  // namespace Tessik
