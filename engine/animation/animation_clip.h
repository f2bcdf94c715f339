#pragma once
// Animation clips: a length, a loop flag, events that call methods by name at given times, and
// keyframed tracks on the local transform of the animated object or one of its children.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"
#include "engine/math/curve.h"

namespace engine {

class Template;

// Which of an event's argument fields is passed to the method.
enum class EventArgument { None, Int, Float, String, Object };

// At `time` seconds from the clip start, calls `method` on every component of the animated object
// whose type has it. An object argument passes the root of a template.
struct AnimationEvent {
  GW_REFLECT(AnimationEvent);
  float time = 0;
  std::string method;
  EventArgument argument = EventArgument::None;
  int intArg = 0;
  float floatArg = 0;
  std::string stringArg;
  Template* objectArg = nullptr;
};

enum class TrackProperty { Position, Rotation, Scale };

// One local-transform property of the object at `path` ("" = the animated object itself, "Bolt" or
// "Body/Bolt" = a descendant by names). Rotation is in Euler degrees. An axis whose curve has no key
// is left as the layers below (or the rest pose) have it.
struct TransformTrack {
  GW_REFLECT(TransformTrack);
  std::string path;
  TrackProperty property = TrackProperty::Position;
  Curve x, y, z;
};

class AnimationClip : public Asset {
 public:
  GW_REFLECT(AnimationClip);
  const TypeInfo* assetType() const override { return &typeInfo(); }

  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<TransformTrack> tracks;
};

}  // namespace engine
