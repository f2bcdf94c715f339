#pragma once

namespace engine {

// Makes the effects module's reflected types known to scene files.
void registerFxTypes();

}  // namespace engine
