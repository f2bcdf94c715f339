#pragma once
// Internal to the animation module: the run-time form of a controller asset, with names resolved to
// indices once, so that an update compares no strings.
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/controller_asset.h"
#include "engine/core/arg.h"

namespace engine::animation {

struct Event {
  double time;                // clamped to the clip
  const std::string* method;  // owned by the clip
  Arg arg;
};

struct State {
  const std::string* name;
  const AnimationClip* clip;
  double length;  // 0 without a clip
  bool loop;
  float speed;
  int speedParameter;         // -1 = none
  std::vector<Event> events;  // by time, stable for equal times
  // A transition out of it waits for an exit time: whether it applies changes with time alone.
  bool timedExit = false;
};

struct Condition {
  int parameter;
  ConditionMode mode;
  float threshold;
};

struct Transition {
  int from;  // -1 = any state
  int to;
  bool hasExitTime;
  double exitTime;
  float blendTime;
  std::vector<Condition> conditions;
};

struct Layer {
  const std::string* name;
  float weight;
  int entry;  // -1 when the layer has no state
  std::vector<State> states;
  std::vector<Transition> transitions;
};

struct Parameter {
  const std::string* name;
  ParameterType type;
  float defaultValue;
};

struct Compiled {
  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  int parameterIndex(std::string_view name) const;
};

}  // namespace engine::animation
