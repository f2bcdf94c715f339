#pragma once

namespace engine {

// Makes every component and data-asset type of the engine known to scene files by name. Safe to call
// more than once; the game registers its own types after these.
void registerEngineTypes();

}  // namespace engine
