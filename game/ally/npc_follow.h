#pragma once
// The allied gunner's walk to its post: every frame it sends its navigation agent to the object tagged
// "SwatPosition" and shows the animation its flags ask for ("Walk", "shoot" or "idle"; the last one set
// wins). Reaching the post's collider makes it stand idle with the agent off; leaving it walks on.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class AnimationController;
class NavAgent;
class SceneObject;
}  // namespace engine

class NPCFollow : public engine::Component {
 public:
  GW_REFLECT(NPCFollow);

  bool Walk = false;
  bool shoot = false;
  bool idle = false;
  engine::Ref<engine::NavAgent> nav;
  engine::Ref<engine::SceneObject> SwatPosition;
  engine::Ref<engine::AnimationController> anim;

  void created() override;
  void frame() override;
  void triggerEntered(engine::Collider& other) override;
  void triggerExited(engine::Collider& other) override;

 private:
  bool sendToPost() const;
  bool isPost(const engine::Collider& other) const;
};
