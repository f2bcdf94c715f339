#pragma once
namespace engine {
// Makes the audio module's components and assets known to scene files by name.
void registerAudioTypes();
}  // namespace engine
