/*
 * Runs the helicopter's scene on two timers set in firstFrame: flight starts at 2 s and removal
 * comes at 17 s, which leaves 15 s of flying.
 */
#include "game/level/enable_object.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "game/enemies/movement/waypoint.h"

GW_DEFINE_TYPE(EnableGameobject) {
  t.field("waypoint", &EnableGameobject::waypoint);
  t.field("HeliAudio", &EnableGameobject::HeliAudio);
}

void EnableGameobject::firstFrame() {
  waypoint = getComponent<Waypoint>();
  HeliAudio = getComponent<engine::AudioSource>();
  startRoutine(TakeOff());
  engine::destroy(object(), 17);
}

void EnableGameobject::frame() {
  // Falls by 0.1 a second, so a volume of 0.5 is silent after 5 s; the max keeps it from going
  // below 0.
  if (HeliAudio && HeliAudio->volume > 0)
    HeliAudio->volume = std::max(0.0f, HeliAudio->volume - 0.1f * engine::deltaTime());
}

engine::Routine EnableGameobject::TakeOff() {
  co_await engine::seconds(2);
  if (waypoint) waypoint->setEnabled(true);
}
