/*
 * Exposes a model asset's file path as a field.
 */
#include "engine/fx/model.h"

#include "engine/core/builder.h"

namespace engine {

GW_DEFINE_TYPE(Model) { t.field("file", &Model::file); }

}  // namespace engine
