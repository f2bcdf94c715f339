#pragma once
// The animation controller component: runs a controller asset's state machines on its object.
//
// Each frame, in the animation phase, every active and enabled controller updates each layer: it takes
// the first transition that applies, advances the current state by the scaled frame time times the
// state's speed, fires the clip events crossed in time order, and poses the transform tracks.
//  - Events fire in (previous time, new time]; a state just entered (or played) also fires the events
//    at its start time. A looping clip fires its events on every loop, also several loops in one long
//    frame; a clip that does not loop fires each event once and then holds its last pose. While the
//    time does not advance (time scale or speed 0), nothing fires.
//  - An event calls its method by name on every component of this object whose reflected type has it,
//    enabled or not; an error line is logged when none has it. When an event disables this controller,
//    deactivates its object or changes the layer's state, the rest of that update's events are dropped.
//  - Events fire on every layer that is playing a state, whatever its weight: weight only blends poses.
//  - Poses: the first layer writes its tracks; a later layer blends its tracks over the result below
//    by its weight (over the rest pose, taken when the asset was bound, where nothing below animates
//    that property). Properties no current state animates keep whatever value they have. During a
//    transition's blend time the previous state keeps playing (without events) and its pose cross-fades
//    into the new state's.
//  - Disabled or on an inactive object, a controller is frozen. When it becomes active again (object
//    activated, component re-enabled) it restarts: every layer at its entry state, parameters at their
//    defaults, layer weights as the asset has them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class AnimationControllerAsset;
class AnimationSystem;
namespace animation {
struct Compiled;
struct State;
struct Transition;
}  // namespace animation

class AnimationController : public Component {
 public:
  GW_REFLECT(AnimationController);
  AnimationController();
  ~AnimationController() override;

  AnimationControllerAsset* controller = nullptr;
  bool applyRootMotion = false;  // kept as state: tracks already move the object itself

  // Replaces the asset at run time; an active controller restarts on it.
  void setController(AnimationControllerAsset* asset);

  // Parameters by name; an unknown name logs an error once per controller and name.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name);
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name);
  void setInt(std::string_view name, int value);
  int getInt(std::string_view name);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  // A parameter's number in the bound asset, so that a hot path looks its name up once and sets it by
  // number (-1 for an unknown name, which is reported as above). A number holds while `controller`
  // stays the same asset; setting -1 or a number the asset does not have does nothing.
  int parameterId(std::string_view name);
  void setBool(int id, bool value);

  void setLayerWeight(int layer, float weight);  // clamped to 0..1
  float layerWeight(int layer);
  int layerCount();

  // Switches the layer to the named state at once, at a normalised time (0 = start), with no blend.
  void play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  bool isInState(std::string_view stateName, int layer = 0);
  const std::string& currentStateName(int layer = 0);
  // Time in the current state over its length, counting loops (1.5 = halfway through the second
  // loop); 1 for a state of length 0.
  float normalizedTime(int layer = 0);

  // What layer 0 shows, for drawing a skinned model: the current state (null when nothing plays), its
  // time over its clip's length (counting loops) and whether the clip loops; during a transition's
  // blend also the state blended out and how far the blend has come (0 = begun, 1 = done).
  struct Showing {
    const std::string* state = nullptr;
    float normalizedTime = 0;
    bool loop = false;
    const std::string* previous = nullptr;
    float previousNormalizedTime = 0;
    bool previousLoop = false;
    float blend = 1;
  };
  Showing showing() const;
  // The game time (engine::gameTime) at which the controller last stopped: disabled or deactivated.
  float stoppedAt() const { return stoppedAt_; }

  void activated() override;
  void deactivated() override;

 private:
  friend class AnimationSystem;

  struct LayerRun {
    int state = -1;
    double time = 0;
    bool fresh = true;   // entered and not yet advanced: events at the start time are still due
    uint32_t epoch = 0;  // counts state changes, so that events can see they were overtaken
    int previous = -1;   // state being blended out, or -1
    double previousTime = 0;
    float blendElapsed = 0;
    float blendLength = 0;
    float weight = 1;
    // The state and parameters under which no transition applied, so that an update with neither
    // changed (and no exit time to wait for) looks at the transitions no more.
    uint32_t quietEpoch = ~0u;
    uint32_t quietValues = 0;
  };
  struct PoseSlot {
    Ref<SceneObject> target;
    int property;
    Vec3 rest;
    Quat restRotation;
    Vec3 value;
    Quat rotation;
    Vec3 layerValue, previousValue;  // scratch while one layer is posed
    Quat layerRotation, previousRotation;
    uint8_t marks = 0;
    bool written = false;
  };

  bool ensureBound();  // binds `controller` if it changed; false without an asset
  void bindSlots();
  void restart();
  void enter(LayerRun& run, int state, double time, float blend);
  int parameter(std::string_view name);
  void store(int parameter, float value);
  LayerRun* layerRun(int layer);
  const animation::State* currentState(int layer);

  void update(float dt);
  bool updateLayer(size_t layerIndex, float dt);  // false when the update must stop here
  bool applies(const animation::Transition& t, const LayerRun& run, const animation::State& current) const;
  enum class Fired { All, LayerChanged, Stop };
  Fired fireEvents(size_t layerIndex, const animation::State& s, double from, double to, bool inclusive);
  // Calls the event's method on this object's components; false when this controller is gone.
  bool dispatch(const std::string& method, const Arg& arg);
  void pose();
  bool poseAlone();  // false when the pose needs the fold through the layers
  void poseLayer(size_t layerIndex);
  void evaluateTracks(const animation::State& s, size_t stateIndex, double time, bool previous);
  void combine(const animation::State& s, size_t stateIndex, float weight, float blend);
  void reportOnce(std::string what);

  const AnimationControllerAsset* bound_ = nullptr;
  const animation::Compiled* compiled_ = nullptr;
  std::vector<float> values_;
  uint32_t valuesChanged_ = 0;  // counts changes of values_
  std::vector<LayerRun> layers_;
  std::vector<PoseSlot> slots_;
  std::vector<int> trackSlots_;        // per track of every state: slot index or -1
  std::vector<size_t> stateTracks_;    // per state of every layer: first entry in trackSlots_
  std::vector<bool> distinctSlots_;    // per state of every layer: no two of its tracks share a slot
  std::vector<size_t> layerStates_;    // per layer: first entry in stateTracks_
  std::vector<std::string> reported_;  // unknown names already logged
  AnimationSystem* system_ = nullptr;
  int systemIndex_ = -1;
  uint32_t restarts_ = 0;
  float stoppedAt_ = 0;
};

}  // namespace engine
