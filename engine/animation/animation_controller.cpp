/*
 * Runs layered state machines over animation clips. Once per frame a system visits the active
 * controllers; each advances its layers, calls the clip events that fell due and writes the
 * blended pose to the scene objects. Binding must come first: ensureBound() fetches the compiled
 * asset and resolves its tracks to pose slots, which states and layers share. Parameters of every
 * type live as floats in one array, and a change counter beside it lets a layer skip testing its
 * transitions. Event methods may restart, deactivate or destroy the controller, so the update
 * checks after each call whether it may go on.
 */
#include "engine/animation/animation_controller.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/animation/internal/compiled.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

// Updates every active controller in the animation phase. Controllers that leave during the walk
// (an event deactivated them) leave a hole that is closed afterwards; those that join wait for the
// next frame.
class AnimationSystem : public Service {
 public:
  explicit AnimationSystem(Runtime& rt) : rt_(rt) {
    rt.addPhaseCallback(Phase::Animation, [this] { update(); });
  }

  // The index kept in the controller lets remove() find its entry without a search. An index of -1
  // means not listed; callers test it before calling either method.
  void add(AnimationController& c) {
    c.systemIndex_ = static_cast<int>(list_.size());
    list_.push_back(&c);
  }
  void remove(AnimationController& c) {
    // The entry is only blanked: erasing it would shift the entries under a walk in progress and
    // make the indices of all later controllers wrong.
    list_[static_cast<size_t>(c.systemIndex_)] = nullptr;
    c.systemIndex_ = -1;
    ++holes_;
  }

 private:
  void update() {
    const float dt = rt_.clock().deltaTime;
    // The count is fixed before the walk and entries are read by index, because an event may add a
    // controller and so reallocate the list.
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i)
      if (AnimationController* c = list_[i]) c->update(dt);
    if (holes_ == 0) return;
    // Packs the remaining controllers to the front, keeping their order, and renumbers them: in A,
    // hole, B, the index of B goes from 2 to 1. The write position never passes the read position,
    // so working in place loses nothing.
    size_t out = 0;
    for (AnimationController* c : list_) {
      if (!c) continue;
      c->systemIndex_ = static_cast<int>(out);
      list_[out++] = c;
    }
    list_.resize(out);
    holes_ = 0;
  }

  Runtime& rt_;
  std::vector<AnimationController*> list_;
  size_t holes_ = 0;
};

GW_DEFINE_TYPE(AnimationController) {
  t.field("controller", &AnimationController::controller);
  t.field("applyRootMotion", &AnimationController::applyRootMotion);
}

namespace {
// A long frame over a very short looping clip fires at most this many loops' events.
constexpr int kMaxLoopsPerUpdate = 1000;

// Lets a method that returns a reference answer "no state" with a string that outlives the call.
const std::string& noName() {
  static const std::string empty;
  return empty;
}

// A negative speedParameter means that no parameter scales the speed. A speed of 2 with its
// parameter at 0.5 gives 1; a negative product becomes 0, so state time never runs backwards.
double stateSpeed(const animation::State& s, const std::vector<float>& values) {
  const double speed = s.speed * (s.speedParameter >= 0 ? values[static_cast<size_t>(s.speedParameter)] : 1.0f);
  return std::max(0.0, speed);
}

// State time keeps growing across loops; this maps it into the clip. With a length of 2, time 5
// becomes 1 in a looping state and 2 in one that stops at its end.
double localTime(const animation::State& s, double time) {
  if (s.length <= 0) return 0;
  return s.loop ? std::fmod(time, s.length) : std::min(time, s.length);
}

// Descends one name per slash: "Body/Bolt" finds Body, then Bolt below it. An empty path skips the
// loop and gives the root itself; a missing name ends the walk with null.
SceneObject* findPath(SceneObject& root, const std::string& path) {
  SceneObject* o = &root;
  size_t start = 0;
  while (o && start < path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    o = o->findChild(std::string_view(path).substr(start, end - start));
    start = end + 1;
  }
  return o;
}
}  // namespace

AnimationController::AnimationController() = default;

AnimationController::~AnimationController() {
  // A listed controller must leave the list before it dies, or the system would keep a dangling
  // pointer. An index of 0 or more also implies that activated() has set system_.
  if (systemIndex_ >= 0) system_->remove(*this);
}

// A different asset is already restarted inside ensureBound(); the restart here makes setting the
// same asset again start over too, though only while active.
void AnimationController::setController(AnimationControllerAsset* asset) {
  controller = asset;
  if (ensureBound() && isActiveAndEnabled()) restart();
}

// ---- binding ---------------------------------------------------------------------------------------

bool AnimationController::ensureBound() {
  // A pointer comparison keeps the usual call cheap. When the asset did change, bindSlots() has to
  // run before restart(), which fills the layers that bindSlots() has sized.
  if (controller == bound_) return compiled_ != nullptr;
  bound_ = controller;
  compiled_ = controller ? &controller->compiled() : nullptr;
  bindSlots();
  if (compiled_) restart();
  return compiled_ != nullptr;
}

// Flattens the tracks of all layers and states into trackSlots_. State i of a layer has its start
// at stateTracks_[layerStates_[layer] + i], and its track k lies k entries further on: a layer
// whose two states have 3 and 2 tracks gets the starts 0 and 3. Tracks for the same property of
// the same object share one slot, which is where states and layers meet to be blended.
void AnimationController::bindSlots() {
  slots_.clear();
  trackSlots_.clear();
  stateTracks_.clear();
  distinctSlots_.clear();
  layerStates_.clear();
  layers_.clear();
  if (!compiled_) return;
  layers_.resize(compiled_->layers.size());
  for (const animation::Layer& layer : compiled_->layers) {
    layerStates_.push_back(stateTracks_.size());
    for (const animation::State& s : layer.states) {
      stateTracks_.push_back(trackSlots_.size());
      distinctSlots_.push_back(true);
      // A state without a clip is skipped only after its start is recorded, so that state numbers
      // still match the entries.
      if (!s.clip) continue;
      for (const TransformTrack& track : s.clip->tracks) {
        SceneObject* target = findPath(object(), track.path);
        if (!target) {
          log::error(object().name() + ": clip " + s.clip->assetName() + " animates a missing child " + track.path);
          // The -1 keeps the track's place; without it every later track of the state would read
          // its neighbour's slot.
          trackSlots_.push_back(-1);
          continue;
        }
        const int property = static_cast<int>(track.property);
        auto same = [&](const PoseSlot& p) { return p.target.get() == target && p.property == property; };
        auto it = std::find_if(slots_.begin(), slots_.end(), same);
        if (it == slots_.end()) {
          const Transform& tf = target->transform();
          // The rest pose is what the target holds at the moment of binding. Later poses blend
          // from it wherever no lower layer has written.
          const Vec3 rest = track.property == TrackProperty::Scale ? tf.localScale() : tf.localPosition();
          slots_.push_back({target, property, rest, tf.localRotation(), rest, tf.localRotation(), {}, {}, {}, {}});
          it = slots_.end() - 1;
        }
        const int slot = static_cast<int>(it - slots_.begin());
        const auto first = trackSlots_.begin() + static_cast<long>(stateTracks_.back());
        // Searches only the slots of this state. A repeat means that two of its tracks drive one
        // property, so poseAlone() must leave the state to the general path.
        if (std::find(first, trackSlots_.end(), slot) != trackSlots_.end()) distinctSlots_.back() = false;
        trackSlots_.push_back(slot);
      }
    }
  }
}

// Needs compiled_ to be set. Parameters return to their defaults, and each layer to its entry
// state and the weight given in the asset.
void AnimationController::restart() {
  values_.resize(compiled_->parameters.size());
  for (size_t i = 0; i < values_.size(); ++i) values_[i] = compiled_->parameters[i].defaultValue;
  ++valuesChanged_;
  for (size_t li = 0; li < layers_.size(); ++li) {
    const animation::Layer& layer = compiled_->layers[li];
    // The epoch is carried over the reset so that it keeps counting up. Starting again from 0
    // could bring back a number that somebody still compares with.
    const uint32_t epoch = layers_[li].epoch;
    layers_[li] = LayerRun{};
    layers_[li].epoch = epoch;
    layers_[li].weight = layer.weight;
    if (layer.entry >= 0) enter(layers_[li], layer.entry, 0, 0);
  }
  // Tells an update that is in the middle of firing events that its layers were reset under it.
  ++restarts_;
}

// Fades only when there is a positive blend and a state to fade from; otherwise it cuts. Only one
// outgoing state is kept, so entering a state during a fade drops the older one.
void AnimationController::enter(LayerRun& run, int state, double time, float blend) {
  if (blend > 0 && run.state >= 0) {
    run.previous = run.state;
    run.previousTime = run.time;
    run.blendElapsed = 0;
    run.blendLength = blend;
  } else {
    run.previous = -1;
  }
  run.state = state;
  run.time = time;
  // While fresh is set, an event exactly at the start time still counts as due. The new epoch
  // marks the change even when a state is entered again from itself.
  run.fresh = true;
  ++run.epoch;
}

// Every activation starts over from the entry states, with default parameters in place of values
// set while inactive.
void AnimationController::activated() {
  system_ = &Runtime::current().service<AnimationSystem>();
  if (systemIndex_ < 0) system_->add(*this);
  if (ensureBound()) restart();
}

void AnimationController::deactivated() {
  if (systemIndex_ >= 0) system_->remove(*this);
  stoppedAt_ = gameTime();
}

// ---- parameters, layers and states ---------------------------------------------------------------

void AnimationController::reportOnce(std::string what) {
  // Remembers each reported text, so that a wrong name used every frame is logged once per
  // controller.
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  log::error(object().name() + ": animation controller has no " + what);
  reported_.push_back(std::move(what));
}

// An unknown name and a controller without an asset both give -1; getters then answer 0 or false,
// and setters do nothing.
int AnimationController::parameter(std::string_view name) {
  const int i = ensureBound() ? compiled_->parameterIndex(name) : -1;
  if (i < 0) reportOnce("parameter " + std::string(name));
  return i;
}

void AnimationController::setBool(std::string_view name, bool value) { setFloat(name, value ? 1.0f : 0.0f); }
bool AnimationController::getBool(std::string_view name) { return getFloat(name) != 0; }
// Integers are stored as floats, so they are exact only up to 16777216 in magnitude; getInt()
// rounds to the nearest.
void AnimationController::setInt(std::string_view name, int value) { setFloat(name, static_cast<float>(value)); }
int AnimationController::getInt(std::string_view name) { return static_cast<int>(std::lround(getFloat(name))); }
// A trigger is a 1 that stays set until a transition testing it is taken, resetTrigger() clears it
// or the controller restarts.
void AnimationController::setTrigger(std::string_view name) { setFloat(name, 1); }
void AnimationController::resetTrigger(std::string_view name) { setFloat(name, 0); }

// The id is an index into the parameters of the asset bound now. After a change of asset it may
// point at another parameter, so it has to be fetched again.
int AnimationController::parameterId(std::string_view name) { return parameter(name); }

void AnimationController::setBool(int id, bool value) {
  // Unlike the setters by name, this neither binds nor reports: an id of -1 from a failed lookup
  // is dropped silently.
  if (id < 0 || static_cast<size_t>(id) >= values_.size()) return;
  store(id, value ? 1.0f : 0.0f);
}

void AnimationController::setFloat(std::string_view name, float value) {
  const int i = parameter(name);
  if (i >= 0) store(i, value);
}

void AnimationController::store(int i, float value) {
  float& stored = values_[static_cast<size_t>(i)];
  // Comparing bits makes a repeated NaN count as unchanged, while 0 and -0 differ. Leaving the
  // counter alone lets quiet layers go on skipping their transitions.
  if (std::bit_cast<uint32_t>(stored) == std::bit_cast<uint32_t>(value)) return;  // set every frame to the same
  stored = value;
  ++valuesChanged_;
}

float AnimationController::getFloat(std::string_view name) {
  const int i = parameter(name);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

// The pointer leads into layers_ and is valid only until the next binding rebuilds that vector.
AnimationController::LayerRun* AnimationController::layerRun(int layer) {
  if (!ensureBound() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
    reportOnce("layer " + std::to_string(layer));
    return nullptr;
  }
  return &layers_[static_cast<size_t>(layer)];
}

// During a cross-fade this is already the state being faded in.
const animation::State* AnimationController::currentState(int layer) {
  const LayerRun* run = layerRun(layer);
  if (!run || run->state < 0) return nullptr;
  return &compiled_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run->state)];
}

int AnimationController::layerCount() { return ensureBound() ? static_cast<int>(layers_.size()) : 0; }

void AnimationController::setLayerWeight(int layer, float weight) {
  if (LayerRun* run = layerRun(layer)) run->weight = std::clamp(weight, 0.0f, 1.0f);
}

float AnimationController::layerWeight(int layer) {
  const LayerRun* run = layerRun(layer);
  return run ? run->weight : 0.0f;
}

// Cuts to the state without a fade. A normalized time of 0.5 in a state of length 4 starts at 2
// seconds; earlier events are passed over, but one exactly there fires on the next step.
void AnimationController::play(std::string_view stateName, int layer, float normalizedTime) {
  LayerRun* run = layerRun(layer);
  if (!run) return;
  const auto& states = compiled_->layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (*states[i].name != stateName) continue;
    enter(*run, static_cast<int>(i), std::max(0.0f, normalizedTime) * states[i].length, 0);
    return;
  }
  reportOnce("state " + std::string(stateName));
}

bool AnimationController::isInState(std::string_view stateName, int layer) {
  const animation::State* s = currentState(layer);
  return s && *s->name == stateName;
}

const std::string& AnimationController::currentStateName(int layer) {
  const animation::State* s = currentState(layer);
  return s ? *s->name : noName();
}

// Loops are counted in: 2.5 is halfway through the third pass. A state without length reads as
// finished.
float AnimationController::normalizedTime(int layer) {
  const animation::State* s = currentState(layer);
  if (!s) return 0;
  return s->length > 0 ? static_cast<float>(layers_[static_cast<size_t>(layer)].time / s->length) : 1.0f;
}

// Being const, this cannot bind: before the first binding it returns an empty result, and after a
// direct change of the asset field it describes the old asset until the next update.
AnimationController::Showing AnimationController::showing() const {
  Showing out;
  if (!compiled_ || layers_.empty() || compiled_->layers.empty()) return out;
  const LayerRun& run = layers_[0];
  const auto& states = compiled_->layers[0].states;
  auto normalized = [](const animation::State& s, double time) {
    return s.length > 0 ? static_cast<float>(time / s.length) : 1.0f;
  };
  if (run.state < 0 || static_cast<size_t>(run.state) >= states.size()) return out;
  const animation::State& s = states[static_cast<size_t>(run.state)];
  out.state = s.name;
  out.normalizedTime = normalized(s, run.time);
  out.loop = s.loop;
  if (run.previous >= 0 && static_cast<size_t>(run.previous) < states.size() && run.blendLength > 0) {
    const animation::State& p = states[static_cast<size_t>(run.previous)];
    out.previous = p.name;
    out.previousNormalizedTime = normalized(p, run.previousTime);
    out.previousLoop = p.loop;
    out.blend = std::clamp(run.blendElapsed / run.blendLength, 0.0f, 1.0f);
  }
  return out;
}

// ---- the update ------------------------------------------------------------------------------------

void AnimationController::update(float dt) {
  if (!ensureBound()) return;  // also picks up an asset assigned to the field directly
  // An event method may destroy this controller, which empties the reference.
  Ref<AnimationController> self(this);
  const uint32_t restarts = restarts_;
  for (size_t li = 0; li < layers_.size(); ++li) {
    if (!updateLayer(li, dt)) return;
    // The reference is tested before any member is read. Leaving early also skips the pose for
    // this frame.
    if (!self || restarts_ != restarts || !isActiveAndEnabled()) return;
  }
  pose();
}

bool AnimationController::applies(const animation::Transition& t, const LayerRun& run,
                                  const animation::State& current) const {
  // A negative source means from any state. A transition to the state already playing is never
  // taken.
  if ((t.from >= 0 && t.from != run.state) || t.to == run.state) return false;
  // Exit time is measured in clip lengths since entry, loops included: 0.75 of a 2 second state is
  // reached at 1.5 seconds.
  if (t.hasExitTime && (current.length > 0 ? run.time / current.length : 1.0) < t.exitTime) return false;
  // All conditions must hold; a transition without any passes here.
  for (const animation::Condition& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case ConditionMode::NotEquals:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool AnimationController::updateLayer(size_t li, float dt) {
  const animation::Layer& layer = compiled_->layers[li];
  LayerRun& run = layers_[li];
  if (run.state < 0) return true;

  const animation::State& current = layer.states[static_cast<size_t>(run.state)];
  // The transitions are tested again only if the state or a parameter has changed since a pass
  // that found nothing. A timedExit state is tested every frame, because passing time alone can
  // open an exit.
  if (current.timedExit || run.quietEpoch != run.epoch || run.quietValues != valuesChanged_) {
    bool taken = false;
    for (const animation::Transition& t : layer.transitions) {
      if (!applies(t, run, current)) continue;
      // The first transition that applies wins, and only its own triggers are used up.
      for (const animation::Condition& c : t.conditions)
        if (compiled_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
          values_[static_cast<size_t>(c.parameter)] = 0;
      // The triggers were cleared without store(), so the counter is raised here; other layers
      // then test their transitions again.
      ++valuesChanged_;
      enter(run, t.to, 0, t.blendTime);
      taken = true;
      break;
    }
    if (!taken) run.quietEpoch = run.epoch, run.quietValues = valuesChanged_;
  }

  if (run.previous >= 0) {
    const animation::State& p = layer.states[static_cast<size_t>(run.previous)];
    // The outgoing state keeps moving at its own speed but fires no events. The fade itself runs
    // on plain frame time: a blend of 0.25 with frames of 0.1 ends in the third frame.
    run.previousTime += dt * stateSpeed(p, values_);
    run.blendElapsed += dt;
    if (run.blendElapsed >= run.blendLength) run.previous = -1;
  }

  // Looked up again because a transition may just have changed the state; the new one already
  // advances in this frame.
  const animation::State& s = layer.states[static_cast<size_t>(run.state)];
  const double step = dt * stateSpeed(s, values_);
  // With no progress the state stays fresh, so an event at its very start waits for the first real
  // step.
  if (step <= 0) return true;
  const double from = run.time;
  const bool inclusive = run.fresh;
  run.time += step;
  run.fresh = false;
  // A change confined to this layer lets the remaining layers go on; only Stop ends the whole
  // update.
  return fireEvents(li, s, from, run.time, inclusive) != Fired::Stop;
}

AnimationController::Fired AnimationController::fireEvents(size_t li, const animation::State& s, double from, double to,
                                                           bool inclusive) {
  // Fires the events after from and up to to, including from itself on the first step of a state,
  // so that consecutive frames neither miss nor repeat one.
  if (s.events.empty()) return Fired::All;
  const uint32_t epoch = layers_[li].epoch;
  const uint32_t restarts = restarts_;
  // After each call: is this controller still here, running, and in the same state?
  auto fire = [&](const animation::Event& e) -> Fired {
    // The order matters: dispatch() reports whether the controller still exists, and only then may
    // members be read.
    if (!dispatch(*e.method, e.arg) || restarts_ != restarts || !isActiveAndEnabled()) return Fired::Stop;
    return layers_[li].epoch == epoch ? Fired::All : Fired::LayerChanged;
  };
  auto due = [&](double t) { return t <= to && (t > from || (inclusive && t >= from)); };

  if (!s.loop) {
    // Once the state has run past its end both limits equal the length and the window is empty, so
    // an event at the very end fires once.
    from = std::min(from, s.length);
    to = std::min(to, s.length);
    for (const animation::Event& e : s.events) {
      // Breaking off relies on the events being sorted by time.
      if (e.time > to) break;
      if (!due(e.time)) continue;
      if (Fired f = fire(e); f != Fired::All) return f;
    }
    return Fired::All;
  }
  // Starts with the loop that contains from. With length 1, from 0.9 and to 2.1, an event at time
  // 0 is tried at 0, 1 and 2, and fires for the last two.
  double base = std::floor(from / s.length) * s.length;
  for (int loop = 0; loop < kMaxLoopsPerUpdate && base <= to; ++loop, base += s.length) {
    for (const animation::Event& e : s.events) {
      const double t = base + e.time;
      if (t > to) break;
      if (!due(t)) continue;
      if (Fired f = fire(e); f != Fired::All) return f;
    }
  }
  return Fired::All;
}

// False means that a call destroyed this controller. An event that no component receives is logged
// but still counts as handled.
bool AnimationController::dispatch(const std::string& method, const Arg& arg) {
  Ref<AnimationController> self(this);
  SceneObject& o = object();
  bool received = false;
  // The size is read anew on every round because a called method may add or remove components.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component& c = *o.components()[i];
    if (!c.type() || !c.type()->method(method)) continue;
    received = true;
    invokeMethod(c, method, arg);
    if (!self) return false;
  }
  if (!received) log::error(o.name() + ": no component has the method " + method + " of an animation event");
  return true;
}

// ---- poses -----------------------------------------------------------------------------------------

void AnimationController::pose() {
  if (slots_.empty() || poseAlone()) return;
  // Clearing the flags makes the lowest layer blend from the rest pose and not from last frame's
  // result, which would otherwise build up.
  for (PoseSlot& slot : slots_) slot.written = false;
  for (size_t li = 0; li < layers_.size(); ++li) poseLayer(li);
  for (PoseSlot& slot : slots_) {
    SceneObject* target = slot.target.get();
    // A property that no playing state animates is left as it is, and a target that has gone is
    // passed over.
    if (!slot.written || !target) continue;
    switch (static_cast<TrackProperty>(slot.property)) {
      case TrackProperty::Position:
        target->transform().setLocalPosition(slot.value);
        break;
      case TrackProperty::Rotation:
        target->transform().setLocalRotation(slot.rotation);
        break;
      case TrackProperty::Scale:
        target->transform().setLocalScale(slot.value);
        break;
    }
  }
}

void AnimationController::poseLayer(size_t li) {
  const LayerRun& run = layers_[li];
  if (run.state < 0) return;
  // The bottom layer is always posed in full, whatever weight was set for it.
  const float weight = li == 0 ? 1.0f : run.weight;
  if (weight <= 0) return;
  const animation::Layer& layer = compiled_->layers[li];
  const size_t first = layerStates_[li];
  const animation::State& s = layer.states[static_cast<size_t>(run.state)];
  const size_t si = first + static_cast<size_t>(run.state);
  // Both states are evaluated before either is folded in, so that both take their unkeyed axes
  // from the same layers below.
  evaluateTracks(s, si, localTime(s, run.time), false);
  float blend = 1;
  if (run.previous >= 0) {
    const animation::State& p = layer.states[static_cast<size_t>(run.previous)];
    const size_t pi = first + static_cast<size_t>(run.previous);
    evaluateTracks(p, pi, localTime(p, run.previousTime), true);
    // The length is above 0 here, since enter() sets a previous state only for a positive blend.
    blend = std::clamp(run.blendElapsed / run.blendLength, 0.0f, 1.0f);
    combine(p, pi, weight, blend);
  }
  combine(s, si, weight, blend);
}

namespace {

// A track's value at `t`: its keyed axes, the others as below (Euler degrees for a rotation).
Vec3 sample(const TransformTrack& track, const Vec3& below, const Quat& belowRotation, float t) {
  const bool keyed = !track.x.keys().empty() && !track.y.keys().empty() && !track.z.keys().empty();
  // When all three axes are keyed each component gets overwritten, so the conversion to Euler
  // degrees is skipped.
  Vec3 v = track.property == TrackProperty::Rotation ? (keyed ? Vec3{} : quatToEuler(belowRotation)) : below;
  if (!track.x.keys().empty()) v.x = track.x.evaluate(t);
  if (!track.y.keys().empty()) v.y = track.y.evaluate(t);
  if (!track.z.keys().empty()) v.z = track.z.evaluate(t);
  return v;
}

}  // namespace

// One layer playing one state, not blending, whose tracks each animate a property of their own (a
// zombie walking): each track's value goes straight to its target, as the fold through the layers
// gives it to the bit (over the rest pose, at full weight).
bool AnimationController::poseAlone() {
  if (layers_.size() != 1) return false;
  const LayerRun& run = layers_[0];
  if (run.state < 0 || run.previous >= 0) return false;
  const size_t si = layerStates_[0] + static_cast<size_t>(run.state);
  if (!distinctSlots_[si]) return false;
  const animation::State& s = compiled_->layers[0].states[static_cast<size_t>(run.state)];
  // Returning true tells pose() that nothing is left to do, even when there was nothing to write.
  if (!s.clip) return true;
  const auto& tracks = s.clip->tracks;
  const float t = static_cast<float>(localTime(s, run.time));
  const float full = clamp01(1.0f);
  for (size_t k = 0; k < tracks.size(); ++k) {
    const int index = trackSlots_[stateTracks_[si] + k];
    if (index < 0) continue;
    const PoseSlot& slot = slots_[static_cast<size_t>(index)];
    SceneObject* target = slot.target.get();
    if (!target) continue;
    const TransformTrack& track = tracks[k];
    const Vec3 v = sample(track, slot.rest, slot.restRotation, t);
    if (track.property == TrackProperty::Rotation) {
      const Quat& rest = slot.restRotation;
      target->transform().setLocalRotation(slerp(rest, slerp(rest, eulerToQuat(v), full), full));
      continue;
    }
    // With full at 1 this amounts to v, but it repeats the arithmetic of combine() step by step,
    // because a shortcut could round differently in the last bit.
    const Vec3 value = slot.rest + ((slot.rest + (v - slot.rest) * full) - slot.rest) * full;
    if (track.property == TrackProperty::Position) {
      target->transform().setLocalPosition(value);
    } else {
      target->transform().setLocalScale(value);
    }
  }
  return true;
}

// Only stores samples in the slots; combine() turns them into the pose. In marks, bit 1 stands for
// a sample of the current state and bit 2 for one of the previous.
void AnimationController::evaluateTracks(const animation::State& s, size_t si, double time, bool previous) {
  if (!s.clip) return;
  const auto& tracks = s.clip->tracks;
  const float t = static_cast<float>(time);
  for (size_t k = 0; k < tracks.size(); ++k) {
    const int index = trackSlots_[stateTracks_[si] + k];
    if (index < 0) continue;
    PoseSlot& slot = slots_[static_cast<size_t>(index)];
    const TransformTrack& track = tracks[k];
    const bool rotation = track.property == TrackProperty::Rotation;
    const Vec3 v =
        sample(track, slot.written ? slot.value : slot.rest, slot.written ? slot.rotation : slot.restRotation, t);
    if (previous) {
      slot.previousValue = v;
      if (rotation) slot.previousRotation = eulerToQuat(v);
      slot.marks |= 2;
    } else {
      slot.layerValue = v;
      if (rotation) slot.layerRotation = eulerToQuat(v);
      slot.marks |= 1;
    }
  }
}

// Folds one layer's evaluated tracks into the pose: cross-fades from the previous state by `blend`,
// then blends over the layers below by `weight`.
void AnimationController::combine(const animation::State& s, size_t si, float weight, float blend) {
  if (!s.clip) return;
  // Clamped once here as lerp would clamp them, so that a position folds in without a call.
  const float w = clamp01(weight), b = clamp01(blend);
  for (size_t k = 0; k < s.clip->tracks.size(); ++k) {
    const int index = trackSlots_[stateTracks_[si] + k];
    if (index < 0) continue;
    PoseSlot& slot = slots_[static_cast<size_t>(index)];
    // A slot used by both states is folded whole by the first call, which clears its marks; the
    // second call then passes it over.
    if (slot.marks == 0) continue;  // already folded through the other state
    // A slot poses one property: a rotation, or a position or scale.
    if (slot.property == static_cast<int>(TrackProperty::Rotation)) {
      const Quat belowRotation = slot.written ? slot.rotation : slot.restRotation;
      // A state that lacks this track is stood in for by the value below, so the property fades
      // towards or away from the lower layers.
      const Quat fromRotation = (slot.marks & 2) ? slot.previousRotation : belowRotation;
      const Quat toRotation = (slot.marks & 1) ? slot.layerRotation : belowRotation;
      slot.rotation = slerp(belowRotation, slerp(fromRotation, toRotation, blend), weight);
    } else {
      const Vec3 below = slot.written ? slot.value : slot.rest;
      const Vec3 from = (slot.marks & 2) ? slot.previousValue : below;
      const Vec3 to = (slot.marks & 1) ? slot.layerValue : below;
      // With below 0, from 2, to 4 and both factors 0.5, the fade gives 3 and the layer weight
      // brings the result to 1.5.
      slot.value = below + ((from + (to - from) * b) - below) * w;
    }
    // From here on, higher layers blend over this result in place of the rest pose.
    slot.written = true;
    slot.marks = 0;
  }
}

}  // namespace engine
