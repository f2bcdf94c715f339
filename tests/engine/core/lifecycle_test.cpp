// Hook order and timing of components: creation, activation, first frame, per-frame, destruction.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Recorder appends a line to this list from each of its hooks; many tests build objects, step the
// runtime with frames() and compare the whole list or its last entry. The frame hooks add the
// frame number, so an expectation fixes the frame as well as the order. Pulser and Toggler switch
// another object from inside their own hooks, and Linker carries references for the template test.
// The list is global and outlives the components, so entries written during destruction can still
// be read; the fixture empties it before each test.
std::vector<std::string> events;

// The label is read when a hook runs, not when the component is added, so a hook that fires before
// the label is assigned logs the default "r".
struct Recorder : engine::Component {
  GW_REFLECT(Recorder);
  std::string label = "r";
  void created() override { events.push_back(label + ".created"); }
  void activated() override { events.push_back(label + ".activated"); }
  void deactivated() override { events.push_back(label + ".deactivated"); }
  void firstFrame() override { events.push_back(label + ".first@" + std::to_string(engine::frameCount())); }
  void frame() override { events.push_back(label + ".frame@" + std::to_string(engine::frameCount())); }
  void destroyed() override { events.push_back(label + ".destroyed"); }
};
GW_DEFINE_TYPE(Recorder) { t.field("label", &Recorder::label); }

// Activates a target object for one frame from its own per-frame hook, the way a weapon spawns one
// grenade through a small trigger object.
struct Pulser : engine::Component {
  GW_REFLECT(Pulser);
  engine::Ref<SceneObject> target;
  bool fired = false;
  void frame() override {
    // Without this guard the target would be activated again in every frame after it was switched
    // off, and a new routine started each time.
    if (fired) return;
    fired = true;
    target->setActive(true);
    startRoutine(off());
  }
  engine::Routine off() {
    // A zero-second wait still lasts until the next frame and ends after that frame's per-frame
    // hooks, which gives the target exactly one frame() call.
    co_await engine::seconds(0);
    target->setActive(false);
  }
};
GW_DEFINE_TYPE(Pulser) { t.field("target", &Pulser::target); }

// On its first frame switches a target off and on again, before the target has started.
struct Toggler : engine::Component {
  GW_REFLECT(Toggler);
  // The lower order puts this firstFrame() ahead of the target's, although the target is created
  // first in the test; otherwise the target would already have started when it is switched.
  static constexpr int kExecutionOrder = -10;
  engine::Ref<SceneObject> target;
  void firstFrame() override {
    target->setActive(false);
    target->setActive(true);
  }
};
GW_DEFINE_TYPE(Toggler) {}

// Holds references inside and outside its template.
struct Linker : engine::Component {
  GW_REFLECT(Linker);
  engine::Ref<SceneObject> inside;
  engine::Ref<engine::Transform> insideTransform;
  engine::Ref<Recorder> insideComponent;
  engine::Ref<SceneObject> outside;
  std::vector<engine::Ref<SceneObject>> list;
};
GW_DEFINE_TYPE(Linker) {
  t.field("inside", &Linker::inside);
  t.field("insideTransform", &Linker::insideTransform);
  t.field("insideComponent", &Linker::insideComponent);
  t.field("outside", &Linker::outside);
  t.field("list", &Linker::list);
}

class Lifecycle : public gwtest::EngineTest {
 protected:
  Lifecycle() { events.clear(); }
  // The label is set only after addComponent() returns. On an active object created() and
  // activated() have already run by then and logged "r"; on a detached or inactive one they come
  // later and log the given label.
  Recorder& recorder(SceneObject& o, const std::string& label) {
    auto& r = o.addComponent<Recorder>();
    r.label = label;
    return r;
  }
};

TEST_F(Lifecycle, SceneLoadRunsEveryCreationBeforeActivationAndFirstFrameBeforeFrame) {
  auto scene = std::make_unique<engine::Scene>("Test");
  // Detached objects run no hooks while they are built, so both labels are in place before
  // created() is logged.
  auto a = SceneObject::createDetached("A");
  recorder(*a, "a");
  auto b = SceneObject::createDetached("B");
  recorder(*b, "b");
  scene->adopt(std::move(a));
  scene->adopt(std::move(b));
  rt.switchScene(std::move(scene));
  // Each phase passes over both objects before the next begins: in frame 1, a and b get
  // firstFrame(), then a and b get frame(). Frame 2 has only frame().
  frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"a.created", "b.created", "a.activated", "b.activated", "a.first@1",
                                              "b.first@1", "a.frame@1", "b.frame@1", "a.frame@2", "b.frame@2"}));
}

TEST_F(Lifecycle, CreationOfAnInactiveObjectWaitsForItsFirstActivation) {
  auto& o = SceneObject::create("O");
  o.setActive(false);
  recorder(o, "o");
  frames(1);
  EXPECT_TRUE(events.empty());
  // The hooks run inside setActive(): the list is checked with no frame in between.
  o.setActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"o.created", "o.activated"}));
  // Going off and on again repeats activated() but not created(). One frame has already passed, so
  // firstFrame() and frame() both land in frame 2.
  o.setActive(false);
  o.setActive(true);
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"o.created", "o.activated", "o.deactivated", "o.activated", "o.first@2",
                                              "o.frame@2"}));
}

TEST_F(Lifecycle, EnablingAComponentActivatesItAndFirstFrameWaitsUntilEnabled) {
  auto& o = SceneObject::create("O");
  o.setActive(false);
  auto& r = recorder(o, "o");
  r.setEnabled(false);
  o.setActive(true);
  frames(1);
  // Creation does not wait for the component to be enabled; everything else does.
  EXPECT_EQ(events, (std::vector<std::string>{"o.created"}));
  events.clear();
  r.setEnabled(true);
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"o.activated", "o.first@2", "o.frame@2"}));
}

TEST_F(Lifecycle, ActivationDuringAFrameStartsPerFrameHooksInTheNextFrame) {
  auto& target = SceneObject::create("Trigger");
  target.setActive(false);
  recorder(target, "t");
  auto& pulser = SceneObject::create("Weapon").addComponent<Pulser>();
  pulser.target = &target;
  frames(4);
  // Activated in frame 1, one per-frame hook in frame 2, deactivated after frame 2's hooks.
  EXPECT_EQ(events, (std::vector<std::string>{"t.created", "t.activated", "t.first@2", "t.frame@2", "t.deactivated"}));
}

TEST_F(Lifecycle, AComponentSwitchedOffAndOnBeforeItsFirstFrameStillRunsOncePerFrame) {
  auto& target = SceneObject::create("Gun");
  recorder(target, "t");
  // Toggler's firstFrame() falls in frame 1, between the target's activation and its own start. A
  // target enlisted twice by the second activation would show t.frame@1 twice.
  SceneObject::create("Arms").addComponent<Toggler>().target = &target;
  frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"r.created", "r.activated", "t.deactivated", "t.activated", "t.first@1",
                                              "t.frame@1", "t.frame@2", "t.frame@3"}));
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndNullsReferences) {
  auto& o = SceneObject::create("O");
  auto& child = SceneObject::create("C", &o);
  recorder(o, "o");
  // One reference each to the object, its child and its component, as all three must go null when
  // only the parent is destroyed.
  engine::Ref<SceneObject> ref(o), childRef(child);
  engine::Ref<Recorder> compRef(o.getComponent<Recorder>());
  engine::destroy(o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(events.back(), "o.destroyed");
  EXPECT_EQ(engine::findObject("O"), nullptr);
}

TEST_F(Lifecycle, DelayedDestructionKeepsTheEarliestSchedule) {
  auto& o = SceneObject::create("O");
  engine::Ref<SceneObject> ref(o);
  engine::destroy(o, 0.5f);
  // Scheduling again every frame does not postpone it.
  for (int i = 0; i < 20 && ref; ++i) {
    engine::destroy(*ref, 0.5f);
    rt.frame(0.05f);
  }
  EXPECT_FALSE(ref);
  // The tolerance is one 0.05 s step plus a little for rounding, since destruction can only happen
  // on a frame.
  EXPECT_NEAR(rt.clock().time, 0.5, 0.051);
}

TEST_F(Lifecycle, LookupsSeeActiveObjectsOnlyButChildIndicesSeeAll) {
  auto& root = SceneObject::create("Hud Canvas");
  auto& hidden = SceneObject::create("Hidden", &root);
  auto& shown = SceneObject::create("Shown", &root);
  hidden.setTag("Enemy");
  shown.setTag("Enemy");
  recorder(hidden, "h");
  recorder(shown, "s");
  hidden.setActive(false);
  EXPECT_EQ(engine::findObject("Hidden"), nullptr);
  EXPECT_EQ(engine::findObject("Shown"), &shown);
  EXPECT_EQ(engine::findAllWithTag("Enemy"), std::vector<SceneObject*>{&shown});
  EXPECT_EQ(engine::findObjectOfType<Recorder>()->label, "s");
  EXPECT_EQ(root.getComponentInChildren<Recorder>()->label, "s");
  // Passing true takes inactive objects in as well, and Hidden, the first child, then comes before
  // Shown.
  EXPECT_EQ(root.getComponentInChildren<Recorder>(true)->label, "h");
  EXPECT_EQ(root.child(0), &hidden);
  EXPECT_EQ(hidden.getComponentInParent<Recorder>()->label, "h");
}

// A tag lookup that nobody active carries skips the walk over the scene; every way an object comes to
// carry the tag while active, or stops, must reach what the lookup finds.
TEST_F(Lifecycle, TagLookupsFollowRetaggingActivationParentingAndDestruction) {
  auto& parent = SceneObject::create("Parent");
  auto& a = SceneObject::create("A", &parent);
  auto& b = SceneObject::create("B");
  auto found = [] { return engine::findAllWithTag("Blast"); };
  using List = std::vector<SceneObject*>;
  // The steps build on the state left by the ones before, so they cannot be reordered. For
  // example, "taken out again" finds only b because parent, switched off one step earlier, still
  // hides a.
  const struct {
    const char* what;
    std::function<void()> act;
    List expected;
  } steps[] = {
      {"nobody carries it", [] {}, {}},
      {"tagged while active", [&] { a.setTag("Blast"); }, {&a}},
      {"its parent deactivated", [&] { parent.setActive(false); }, {}},
      {"tagged while inactive", [&] { b.setActive(false), b.setTag("Blast"); }, {}},
      {"its parent activated again", [&] { parent.setActive(true); }, {&a}},
      {"activated", [&] { b.setActive(true); }, {&a, &b}},
      {"parented under an inactive object",
       [&] { parent.setActive(false), b.transform().setParent(&parent.transform()); },
       {}},
      {"taken out again", [&] { b.transform().setParent(nullptr); }, {&b}},
      {"retagged", [&] { b.setTag("Other"); }, {}},
      {"tagged and destroyed", [&] { parent.setActive(true), b.setTag("Blast"), engine::destroyImmediate(b); }, {&a}},
      {"its parent destroyed", [&] { engine::destroyImmediate(parent); }, {}},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(found(), step.expected) << step.what;
    EXPECT_EQ(engine::findWithTag("Blast"), step.expected.empty() ? nullptr : step.expected.front()) << step.what;
  }
  EXPECT_EQ(SceneObject::activeWithTag("Blast"), 0u);
}

TEST_F(Lifecycle, TemplateCopiesRemapInsideReferencesAndKeepOutsideOnes) {
  auto& outside = SceneObject::create("Player");
  auto root = SceneObject::createDetached("Zombie");
  auto& bar = root->adoptChild(SceneObject::createDetached("HealthBar"));
  auto& rec = recorder(bar, "bar");
  auto& link = root->addComponent<Linker>();
  link.inside = &bar;
  link.insideTransform = &bar.transform();
  link.insideComponent = &rec;
  link.outside = &outside;
  link.list = {&bar, &outside};
  // The template takes over the tree; bar, rec and link belong to it from here on, and the checks
  // below look at the copy.
  engine::Template zombie(std::move(root));

  SceneObject& copy = engine::instantiate(zombie, {1, 2, 3}, engine::Quat(1, 0, 0, 0));
  auto* copied = copy.getComponent<Linker>();
  SceneObject* copiedBar = copy.child(0);
  EXPECT_EQ(copied->inside.get(), copiedBar);
  EXPECT_EQ(copied->insideTransform.get(), &copiedBar->transform());
  EXPECT_EQ(copied->insideComponent.get(), copiedBar->getComponent<Recorder>());
  EXPECT_EQ(copied->insideComponent->label, "bar");
  EXPECT_EQ(copied->outside.get(), &outside);
  EXPECT_EQ(copied->list[0].get(), copiedBar);
  EXPECT_EQ(copied->list[1].get(), &outside);
  EXPECT_EQ(copy.transform().position(), engine::Vec3(1, 2, 3));
  // The copy's hooks ran inside the call; the template's never do.
  EXPECT_EQ(events, (std::vector<std::string>{"bar.created", "bar.activated"}));
}

TEST_F(Lifecycle, DeactivatingAParentStopsTheSubtreeAndReparentingKeepsWorldPose) {
  auto& a = SceneObject::create("A");
  a.transform().setPosition({10, 0, 0});
  auto& b = SceneObject::create("B");
  b.transform().setPosition({1, 1, 1});
  recorder(b, "b");
  // Keeping the world position means rewriting the local one: 1 - 10 = -9 on x, while y and z stay
  // 1 because the parent sits at 0 there.
  b.setParent(&a);
  EXPECT_EQ(b.transform().position(), engine::Vec3(1, 1, 1));
  EXPECT_EQ(b.transform().localPosition(), engine::Vec3(-9, 1, 1));
  a.setActive(false);
  EXPECT_FALSE(b.activeInHierarchy());
  EXPECT_TRUE(b.activeSelf());
  EXPECT_EQ(events.back(), "b.deactivated");
}

}  // namespace
