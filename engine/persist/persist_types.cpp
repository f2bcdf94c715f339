/*
 * Registers DataAsset, the one type this function passes to registerType.
 */
#include "engine/persist/persist_types.h"

#include "engine/core/builder.h"
#include "engine/persist/data_asset.h"

namespace engine {
void registerPersistTypes() { registerType<DataAsset>(); }
}  // namespace engine
