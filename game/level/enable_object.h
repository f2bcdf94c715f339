#pragma once
// The scripted helicopter: its engine sound fades out over ten seconds from full volume, it starts
// flying its waypoints 2 s after its first frame, and it is gone 17 s after its first frame.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class AudioSource;
}

class Waypoint;

class EnableGameobject : public engine::Component {
 public:
  GW_REFLECT(EnableGameobject);

  engine::Ref<Waypoint> waypoint;
  engine::Ref<engine::AudioSource> HeliAudio;

  void firstFrame() override;
  void frame() override;

 private:
  engine::Routine TakeOff();
};
