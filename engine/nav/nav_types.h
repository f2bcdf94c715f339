#pragma once
namespace engine {
// Makes the navigation module's components known to scene files by name.
void registerNavTypes();
}  // namespace engine
