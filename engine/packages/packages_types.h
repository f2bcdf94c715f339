#pragma once
namespace engine {
// Makes the platform packages' components known to scene files by name.
void registerPackagesTypes();
}  // namespace engine
