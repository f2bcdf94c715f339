/*
 * Turns an authored controller asset into the indexed form that controllers run. The type
 * definitions map data fields to the structs; the first call of compiled() walks the asset, taking
 * parameters first, then each layer's states, then its transitions, because later steps look names
 * up in the results of earlier ones. Bad references are logged and compilation goes on, with the
 * faulty part dropped or given a fallback. The result is cached in the asset and points back into
 * the strings of the asset and its clips.
 */
#include "engine/animation/controller_asset.h"

#include <algorithm>

#include "engine/animation/internal/compiled.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/template.h"

// Each number is the enumerator's value in declaration order, so reordering an enum means changing
// its table too.
GW_ENUM_NAMES(engine::ParameterType, {{"bool", 0}, {"float", 1}, {"int", 2}, {"trigger", 3}});
GW_ENUM_NAMES(engine::ConditionMode,
              {{"if", 0}, {"ifNot", 1}, {"greater", 2}, {"less", 3}, {"equals", 4}, {"notEquals", 5}});
GW_ENUM_NAMES(engine::StateLoop, {{"clip", 0}, {"loop", 1}, {"once", 2}});

namespace engine {

GW_DEFINE_TYPE(AnimationParameter) {
  t.field("name", &AnimationParameter::name);
  t.field("type", &AnimationParameter::type);
  t.field("default", &AnimationParameter::defaultValue);
}

GW_DEFINE_TYPE(AnimationCondition) {
  t.field("parameter", &AnimationCondition::parameter);
  t.field("mode", &AnimationCondition::mode);
  t.field("threshold", &AnimationCondition::threshold);
}

GW_DEFINE_TYPE(AnimationTransition) {
  t.field("from", &AnimationTransition::from);
  t.field("to", &AnimationTransition::to);
  t.field("conditions", &AnimationTransition::conditions);
  t.field("hasExitTime", &AnimationTransition::hasExitTime);
  t.field("exitTime", &AnimationTransition::exitTime);
  t.field("blendTime", &AnimationTransition::blendTime);
}

GW_DEFINE_TYPE(AnimationState) {
  t.field("name", &AnimationState::name);
  t.field("clip", &AnimationState::clip);
  t.field("speed", &AnimationState::speed);
  t.field("speedParameter", &AnimationState::speedParameter);
  t.field("loop", &AnimationState::loop);
}

GW_DEFINE_TYPE(AnimationLayer) {
  t.field("name", &AnimationLayer::name);
  t.field("weight", &AnimationLayer::weight);
  t.field("entry", &AnimationLayer::entry);
  t.field("states", &AnimationLayer::states);
  t.field("transitions", &AnimationLayer::transitions);
}

GW_DEFINE_TYPE(AnimationControllerAsset) {
  t.field("parameters", &AnimationControllerAsset::parameters);
  t.field("layers", &AnimationControllerAsset::layers);
}

// Defined here, where Compiled is a complete type, because the unique_ptr member cannot destroy an
// incomplete one.
AnimationControllerAsset::AnimationControllerAsset() = default;
AnimationControllerAsset::~AnimationControllerAsset() = default;

namespace animation {

// With duplicate names the first parameter wins.
int Compiled::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (*parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

Arg eventArg(const AnimationEvent& e) {
  switch (e.argument) {
    case EventArgument::None:
      return {};
    case EventArgument::Int:
      return e.intArg;
    case EventArgument::Float:
      return e.floatArg;
    case EventArgument::String:
      return e.stringArg;
    case EventArgument::Object:
      // The cast keeps a missing object typed as a null SceneObject pointer, distinct from the
      // empty Arg of an event without an argument.
      return e.objectArg ? &e.objectArg->root() : static_cast<SceneObject*>(nullptr);
  }
  return {};
}

// The first match wins, so a later state of the same name can be neither an entry by name nor a
// transition's target.
int stateIndex(const std::vector<State>& states, std::string_view name) {
  for (size_t i = 0; i < states.size(); ++i)
    if (*states[i].name == name) return static_cast<int>(i);
  return -1;
}

class Compiler {
 public:
  explicit Compiler(const AnimationControllerAsset& asset) : asset_(asset) {}

  Compiled run() {
    Compiled out;
    for (const AnimationParameter& p : asset_.parameters) out.parameters.push_back({&p.name, p.type, p.defaultValue});
    for (const AnimationLayer& l : asset_.layers) out.layers.push_back(layer(l, out));
    return out;
  }

 private:
  void problem(const std::string& text) const {
    log::error("animation controller " + asset_.assetName() + ": " + text);
  }

  Layer layer(const AnimationLayer& src, const Compiled& out) const {
    Layer l{&src.name, std::clamp(src.weight, 0.0f, 1.0f), -1, {}, {}};
    for (const AnimationState& s : src.states) l.states.push_back(state(s, out));
    if (!l.states.empty()) {
      // A layer without states skips this and keeps entry -1, with no error logged.
      l.entry = src.entry.empty() ? 0 : stateIndex(l.states, src.entry);
      if (l.entry < 0) {
        problem("layer " + src.name + " has no entry state " + src.entry);
        l.entry = 0;
      }
    }
    for (const AnimationTransition& t : src.transitions) {
      const int from = t.from.empty() ? -1 : stateIndex(l.states, t.from);
      const int to = stateIndex(l.states, t.to);
      // Here -1 is ambiguous: an empty source means any state, while a misspelled one must drop
      // the transition, or it would apply from every state.
      if ((from < 0 && !t.from.empty()) || to < 0) {
        problem("layer " + src.name + ": transition " + t.from + " -> " + t.to + " names a missing state");
        continue;
      }
      Transition c{from, to, t.hasExitTime, t.exitTime, std::max(0.0f, t.blendTime), {}};
      bool ok = true;
      for (const AnimationCondition& k : t.conditions) {
        const int p = out.parameterIndex(k.parameter);
        if (p < 0) {
          problem("transition " + t.from + " -> " + t.to + " tests a missing parameter " + k.parameter);
          // The loop goes on so that each missing parameter is reported. The whole transition is
          // then dropped, since leaving out just the condition would let it fire too easily.
          ok = false;
        }
        c.conditions.push_back({p, k.mode, k.threshold});
      }
      if (ok) l.transitions.push_back(std::move(c));
    }
    // Runs over the kept transitions only. One from any state marks each state of the layer, so
    // that updates keep checking it as time passes.
    for (const Transition& t : l.transitions) {
      if (!t.hasExitTime) continue;
      for (size_t i = 0; i < l.states.size(); ++i)
        if (t.from < 0 || t.from == static_cast<int>(i)) l.states[i].timedExit = true;
    }
    return l;
  }

  State state(const AnimationState& src, const Compiled& out) const {
    const AnimationClip* clip = src.clip;
    const double length = clip ? std::max(0.0f, clip->length) : 0.0;
    // A state of length 0 never loops, even when forced to.
    const bool loop = length > 0 && (src.loop == StateLoop::Clip ? clip->loop : src.loop == StateLoop::Loop);
    State s{&src.name, clip, length, loop, src.speed, -1, {}, false};
    if (!src.speedParameter.empty()) {
      s.speedParameter = out.parameterIndex(src.speedParameter);
      // The state is kept with -1, so it plays at its own speed alone.
      if (s.speedParameter < 0) problem("state " + src.name + " has a missing speed parameter " + src.speedParameter);
    }
    if (clip) {
      // Times are clamped before sorting: in a clip of length 1, events at 1.2 and 1.1 both land
      // on 1.0 and then keep their order in the clip's list.
      for (const AnimationEvent& e : clip->events)
        s.events.push_back({std::clamp(static_cast<double>(e.time), 0.0, length), &e.method, eventArg(e)});
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    return s;
  }

  const AnimationControllerAsset& asset_;
};

}  // namespace
}  // namespace animation

// Nothing resets the cache, so later edits to the asset have no effect on it, and one that
// reallocates the parameters or layers would leave its name pointers dangling.
const animation::Compiled& AnimationControllerAsset::compiled() const {
  if (!compiled_) compiled_ = std::make_unique<animation::Compiled>(animation::Compiler(*this).run());
  return *compiled_;
}

}  // namespace engine
