#include "engine/persist/persist_types.h"

#include "engine/persist/data_asset.h"
#include "engine/core/builder.h"

namespace engine {
void registerPersistTypes() { registerType<DataAsset>(); }
}  // namespace engine
