#pragma once
// A small weapon-like rig for the animation tests: assets built in code and a component whose
// methods the clips' events call by name.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/core/scene_object.h"
#include "support/engine_test.h"

namespace animtest {

// Records each call as "Method" (or "Method(arg)") with the frame it came in.
struct Receiver : engine::Component {
  GW_REFLECT(Receiver);
  struct Call {
    std::string what;
    uint64_t frame;
  };
  std::vector<Call> calls;

  void record(std::string what) { calls.push_back({std::move(what), engine::frameCount()}); }
  void Fire() { record("Fire"); }
  void AddAmmo() { record("AddAmmo"); }
  void ReloadToIdle() { record("ReloadToIdle"); }
  void PlayRetrieveSound() { record("PlayRetrieveSound"); }
  void TakeInt(int v) { record("TakeInt(" + std::to_string(v) + ")"); }
  void TakeFloat(float v) { record("TakeFloat(" + std::to_string(v) + ")"); }
  void TakeString(std::string v) { record("TakeString(" + v + ")"); }
  void TakeObject(engine::SceneObject* o) { record("TakeObject(" + (o ? o->name() : std::string("none")) + ")"); }
  // Behaviours that change the controller from inside an event.
  void DisableAnimator() {
    record("DisableAnimator");
    getComponent<engine::AnimationController>()->setEnabled(false);
  }
  void PlayIdle() {
    record("PlayIdle");
    getComponent<engine::AnimationController>()->play("Idle");
  }

  int count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what;
    return n;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.what);
    return out;
  }
};

inline engine::AnimationEvent event(float time, std::string method) {
  engine::AnimationEvent e;
  e.time = time;
  e.method = std::move(method);
  return e;
}

inline engine::AnimationCondition cond(std::string parameter, engine::ConditionMode mode = engine::ConditionMode::If,
                                       float threshold = 0) {
  return {std::move(parameter), mode, threshold};
}

inline engine::AnimationTransition transition(std::string from, std::string to,
                                              std::vector<engine::AnimationCondition> conditions) {
  engine::AnimationTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  return t;
}

inline engine::AnimationTransition exitTransition(std::string from, std::string to, float exitTime) {
  engine::AnimationTransition t = transition(std::move(from), std::move(to), {});
  t.hasExitTime = true;
  t.exitTime = exitTime;
  return t;
}

inline engine::TransformTrack track(std::string path, engine::TrackProperty property, engine::Curve x) {
  engine::TransformTrack t;
  t.path = std::move(path);
  t.property = property;
  t.x = std::move(x);
  return t;
}

class AnimationTest : public gwtest::EngineTest {
 protected:
  engine::AnimationClip& clip(float length, bool loop, std::vector<engine::AnimationEvent> events = {},
                              std::vector<engine::TransformTrack> tracks = {}) {
    auto& c = clips_.emplace_back();
    c.length = length;
    c.loop = loop;
    c.events = std::move(events);
    c.tracks = std::move(tracks);
    return c;
  }
  engine::AnimationState state(std::string name, engine::AnimationClip* c) {
    engine::AnimationState s;
    s.name = std::move(name);
    s.clip = c;
    return s;
  }
  engine::AnimationControllerAsset& asset() {
    return *assets_.emplace_back(std::make_unique<engine::AnimationControllerAsset>());
  }
  static void addBools(engine::AnimationControllerAsset& a, std::initializer_list<const char*> names) {
    for (const char* n : names) a.parameters.push_back({n, engine::ParameterType::Bool, 0});
  }

  // A weapon: entry "Select" (0.5 s, once: retrieve sound at 0) leaves by exit time to "Idle"; "Fire"
  // (looping every `fireInterval`, a shot at 0) and "Reload" (1 s: AddAmmo at 0.25, ReloadToIdle at
  // 0.75) are entered from any state by their bools and left for "Idle" when the bool drops.
  engine::AnimationControllerAsset& weapon(float fireInterval = 0.125f) {
    auto& a = asset();
    a.setAssetName("WeaponAnim");
    addBools(a, {"Fire", "Reload"});
    engine::AnimationLayer layer;
    layer.name = "Base";
    layer.entry = "Select";
    layer.states = {state("Idle", &clip(2, true)), state("Select", &clip(0.5f, false, {event(0, "PlayRetrieveSound")})),
                    state("Fire", &clip(fireInterval, true, {event(0, "Fire")})),
                    state("Reload", &clip(1, false, {event(0.75f, "ReloadToIdle"), event(0.25f, "AddAmmo")}))};
    layer.transitions = {transition("", "Reload", {cond("Reload")}), transition("", "Fire", {cond("Fire")}),
                         transition("Reload", "Idle", {cond("Reload", engine::ConditionMode::IfNot)}),
                         transition("Fire", "Idle", {cond("Fire", engine::ConditionMode::IfNot)}),
                         exitTransition("Select", "Idle", 1)};
    a.layers.push_back(std::move(layer));
    return a;
  }

  // An active object with a receiver and a controller on `a`.
  engine::AnimationController& rig(engine::AnimationControllerAsset& a, const char* name = "Gun") {
    auto& o = engine::SceneObject::create(name);
    receiver = &o.addComponent<Receiver>();
    auto& c = o.addComponent<engine::AnimationController>();
    c.setController(&a);
    return c;
  }

  Receiver* receiver = nullptr;

 private:
  std::deque<engine::AnimationClip> clips_;
  std::vector<std::unique_ptr<engine::AnimationControllerAsset>> assets_;
};

}  // namespace animtest
