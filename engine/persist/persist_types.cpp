#include "engine/persist/persist_types.h"

#include "engine/persist/data_asset.h"
#include "engine/reflect/builder.h"

namespace engine {
void registerPersistTypes() { registerType<DataAsset>(); }
}  // namespace engine
