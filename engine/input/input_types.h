#pragma once

namespace engine {

// Makes the input module's reflected types known to scene files.
void registerInputTypes();

}  // namespace engine
