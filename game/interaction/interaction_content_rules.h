#pragma once
// What the content check (gravewatch --check-content) refuses in a scene of the interaction package:
//  - a door without its audio source, open sound and close sound (it would break after one swing);
//  - more than five keys (a door reads only the first five keys picked up).
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace Tessik {

void checkInteractionContent(const engine::Scene& scene, std::vector<std::string>& problems);

}  // namespace Tessik
