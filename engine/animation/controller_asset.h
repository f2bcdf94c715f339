#pragma once
// Animation controller assets: parameters, layers with weights, and one state machine per layer.
// Assets are data shared by every controller that uses them; edit one only before its first use.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"

namespace engine {

class AnimationClip;

enum class ParameterType { Bool, Float, Int, Trigger };

struct AnimationParameter {
  GW_REFLECT(AnimationParameter);
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0;  // "default" in data; bools and triggers: non-zero = true
};

// if / ifNot test a bool or trigger; the others compare a float or int with the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimationCondition {
  GW_REFLECT(AnimationCondition);
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

// Transitions of a layer are tried in list order each update; the first one that applies is taken
// (at most one per layer and update). One applies when its source matches the current state ("" =
// any state), its target is another state (a state is never re-entered from itself), its exit time
// (normalised time of the current state, counting loops: 1.5 is halfway through the second loop) is
// reached when it has one, and all its conditions hold. Triggers it tests are consumed. Transitions
// are tried before the update advances the time, so an exit time reached in one frame is taken in the
// next.
struct AnimationTransition {
  GW_REFLECT(AnimationTransition);
  std::string from;
  std::string to;
  std::vector<AnimationCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float blendTime = 0;  // seconds over which the transform tracks cross-fade to the new state
};

// Whether a state loops: as its clip says, or forced either way.
enum class StateLoop { Clip, Loop, Once };

struct AnimationState {
  GW_REFLECT(AnimationState);
  std::string name;
  AnimationClip* clip = nullptr;  // none: a state of length 0 that holds the pose
  float speed = 1;
  std::string speedParameter;  // a float parameter multiplying `speed`, or ""
  StateLoop loop = StateLoop::Clip;
};

struct AnimationLayer {
  GW_REFLECT(AnimationLayer);
  std::string name;
  float weight = 1;   // the first layer always counts fully
  std::string entry;  // the entry state; "" = the first state
  std::vector<AnimationState> states;
  std::vector<AnimationTransition> transitions;
};

namespace animation {
struct Compiled;
}

class AnimationControllerAsset : public Asset {
 public:
  GW_REFLECT(AnimationControllerAsset);
  AnimationControllerAsset();
  ~AnimationControllerAsset() override;
  const TypeInfo* assetType() const override { return &typeInfo(); }

  std::vector<AnimationParameter> parameters;
  std::vector<AnimationLayer> layers;

  // The run-time form (names resolved to indices, events sorted), built on first use.
  const animation::Compiled& compiled() const;

 private:
  mutable std::unique_ptr<animation::Compiled> compiled_;
};

}  // namespace engine
