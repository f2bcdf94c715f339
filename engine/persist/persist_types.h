#pragma once

namespace engine {
// Makes the persist module's reflected types known by name.
void registerPersistTypes();
}  // namespace engine
