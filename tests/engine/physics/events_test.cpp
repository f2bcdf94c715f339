// Trigger and contact events: both sides hear them, stay comes every physics step, disabling forgets
// a pair without an exit and enabling again re-enters.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physicstest {
namespace {

struct Recorder : engine::Component {
  std::vector<std::string> log;
  int stays = 0;
  std::vector<engine::Contact> contacts;
  void triggerEntered(engine::Collider& c) override { log.push_back("enter " + c.object().name()); }
  void triggerStayed(engine::Collider&) override { ++stays; }
  void triggerExited(engine::Collider& c) override { log.push_back("exit " + c.object().name()); }
  void contactBegan(const engine::Contact& c) override { contacts.push_back(c); }
  void clear() {
    log.clear();
    stays = 0;
    contacts.clear();
  }
};

using Log = std::vector<std::string>;
constexpr float kStep = 0.02f;  // one fixed step per frame

class Events : public PhysicsTest {
 protected:
  // A static trigger volume around the origin.
  Events() : volume(object("Volume", {0, 0, 0})) {
    box(volume, {2, 2, 2}, true);
    volumeLog = &volume.addComponent<Recorder>();
  }

  // Something that can enter the volume: its object and a way to move it there.
  struct Mover {
    SceneObject* object;                      // holds the collider
    SceneObject* owner;                       // the rigid body's object, if any
    std::function<void(const Vec3&)> moveTo;  // a world position
  };

  Mover makeMover(const std::string& kind) {
    const Vec3 outside(5, 0, 0);
    SceneObject& o = object("Mover", outside);
    if (kind == "controller") {
      auto& cc = o.addComponent<engine::CharacterController>();
      cc.radius = 0.3f;
      cc.height = 1.0f;
      return {&o, nullptr, [&o, &cc](const Vec3& p) { cc.move(p - o.transform().position()); }};
    }
    auto teleport = [&o](const Vec3& p) { o.transform().setPosition(p); };
    if (kind == "static collider") {
      sphere(o, 0.3f);
      return {&o, nullptr, teleport};
    }
    auto& rb = o.addComponent<engine::RigidBody>();
    rb.useGravity = false;
    rb.isKinematic = kind == "kinematic body";
    if (kind == "body with a child collider") {
      SceneObject& child = object("Part", outside, &o);
      sphere(child, 0.3f);
      return {&child, &o, teleport};
    }
    sphere(o, 0.3f);
    return {&o, &o, teleport};
  }

  // Walks `mover` (at depth z) from x = `from` towards `to` in steps of a fortieth of a unit, one a
  // frame, until `heard` logs one more event: that event, where |x| is `touch`.
  void walk(SceneObject& mover, float z, const Recorder& heard, float from, float to, const std::string& event,
            float touch) {
    const size_t before = heard.log.size();
    float at = from;
    for (int i = 0; i <= 200 && heard.log.size() == before; ++i) {
      at = from + (to - from) * static_cast<float>(i) / 200;
      mover.transform().setPosition({at, 0, z});
      frames(1, kStep);
    }
    ASSERT_EQ(heard.log.size(), before + 1) << event;
    EXPECT_EQ(heard.log.back(), event);
    EXPECT_NEAR(std::abs(at), touch, 0.03f) << event;
  }

  SceneObject& volume;
  Recorder* volumeLog;
};

TEST_F(Events, TriggerEventsReachBothSidesAndStayEveryStep) {
  for (const char* kind : {"dynamic body", "kinematic body", "controller", "body with a child collider"}) {
    SCOPED_TRACE(kind);
    volumeLog->clear();
    Mover m = makeMover(kind);
    auto& mine = m.object->addComponent<Recorder>();
    Recorder* ownerLog = m.owner && m.owner != m.object ? &m.owner->addComponent<Recorder>() : nullptr;
    frames(2, kStep);
    EXPECT_TRUE(volumeLog->log.empty());

    m.moveTo({0.5f, 0, 0});
    frames(5, kStep);
    EXPECT_EQ(volumeLog->log, Log{"enter " + m.object->name()});
    EXPECT_EQ(mine.log, Log{"enter Volume"});
    EXPECT_EQ(volumeLog->stays, 4);
    EXPECT_EQ(mine.stays, 4);
    if (ownerLog) {
      EXPECT_EQ(ownerLog->log, Log{"enter Volume"});
    }

    m.moveTo({5, 0, 0});
    frames(2, kStep);
    EXPECT_EQ(volumeLog->log, (Log{"enter " + m.object->name(), "exit " + m.object->name()}));
    EXPECT_EQ(mine.log, (Log{"enter Volume", "exit Volume"}));
    if (ownerLog) {
      EXPECT_EQ(ownerLog->log, (Log{"enter Volume", "exit Volume"}));
    }
    engine::destroyImmediate(m.owner ? *m.owner : *m.object);
  }
}

// Movers on kinematic bodies, walking in small steps, enter and leave where they touch, not when the
// broadphase lets their pair go: a trigger sphere's overlap with a box is tested afresh each step,
// whichever of the two Bullet sees first.
TEST_F(Events, KinematicMoversWalkingInSmallStepsEnterAndLeaveWhereTheyTouch) {
  struct Case {
    const char* name;
    bool triggerMover;   // a trigger sphere onto a solid box, else a solid sphere into the trigger volume
    bool boxPlacedLast;  // the solid box comes into the world after the mover
  };
  const Case cases[] = {
      {"a solid sphere into the trigger volume", false, false},
      {"a trigger sphere onto a box placed before it", true, false},
      {"a trigger sphere onto a box placed after it", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float z = c.triggerMover ? 10.0f : 0.0f;
    auto wall = [&] { return &object("Wall", {0, 0, z}); };
    SceneObject* w = c.triggerMover && !c.boxPlacedLast ? wall() : nullptr;
    SceneObject& o = object("Mover", {5, 0, z});
    sphere(o, 0.3f, c.triggerMover);
    o.addComponent<engine::RigidBody>().isKinematic = true;
    if (c.triggerMover && c.boxPlacedLast) w = wall();
    if (w) box(*w, {2, 2, 2});
    const Recorder& heard = c.triggerMover ? o.addComponent<Recorder>() : *volumeLog;
    const std::string other = c.triggerMover ? "Wall" : "Mover";
    frames(2, kStep);
    // The sphere (radius 0.3) touches the box (half size 1) from |x| < 1.3 on.
    walk(o, z, heard, 5, 0, "enter " + other, 1.3f);
    walk(o, z, heard, 0, -5, "exit " + other, 1.3f);
    engine::destroyImmediate(o);
    if (w) engine::destroyImmediate(*w);
  }
}

// Boxes on kinematic bodies walking into a trigger box, or a trigger box walking onto a solid one, enter
// and leave where the two boxes touch, turned or not, on the body's own object or under it.
TEST_F(Events, KinematicBoxesWalkingInSmallStepsEnterAndLeaveWhereTheyTouch) {
  struct Case {
    const char* name;
    bool triggerMover;  // a trigger box onto a solid box, else a solid box into the trigger volume
    bool child;         // the box sits on a child of the body's object
    float turn;         // degrees about the vertical
    float touch;        // |x| from which the two touch
  };
  const Case cases[] = {
      {"a box on the body's object", false, false, 0, 1.3f},
      {"a box under the body's object", false, true, 0, 1.3f},
      {"a box turned by 45 degrees", false, false, 45, 1 + 0.3f * std::sqrt(2.0f)},
      {"a trigger box onto a solid box", true, false, 0, 1.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float z = c.triggerMover ? 10.0f : 0.0f;
    SceneObject* wall = nullptr;
    if (c.triggerMover) box(*(wall = &object("Wall", {0, 0, z})), {2, 2, 2});
    SceneObject& o = object("Mover", {5, 0, z});
    o.transform().setEulerAngles({0, c.turn, 0});
    o.addComponent<engine::RigidBody>().isKinematic = true;
    SceneObject& holder = c.child ? object("Part", {5, 0, z}, &o) : o;
    box(holder, {0.6f, 0.6f, 0.6f}, c.triggerMover);
    const Recorder& heard = c.triggerMover ? o.addComponent<Recorder>() : *volumeLog;
    const std::string other = c.triggerMover ? "Wall" : holder.name();
    volumeLog->clear();
    frames(2, kStep);
    walk(o, z, heard, 5, 0, "enter " + other, c.touch);
    walk(o, z, heard, 0, -5, "exit " + other, c.touch);
    engine::destroyImmediate(o);
    if (wall) engine::destroyImmediate(*wall);
  }
}

// A kinematic body of several box parts walking through the trigger volume: each part enters and
// leaves where it touches, and a part on a layer that does not meet the volume's is never heard.
TEST_F(Events, EachPartOfABodyEntersAndLeavesWhereItTouches) {
  engine::physicsSettings().setLayersCollide(10, 0, false);
  SceneObject& o = object("Mover", {5, 0, 0});
  o.addComponent<engine::RigidBody>().isKinematic = true;
  box(object("Tail", {4.2f, 0, 0}, &o), {0.6f, 0.6f, 0.6f});  // leads the way towards the volume
  box(object("Nose", {5.8f, 0, 0}, &o), {0.6f, 0.6f, 0.6f});
  SceneObject& ghost = object("Ghost", {5, 0, 0}, &o);
  ghost.setLayer(10);
  box(ghost, {0.6f, 0.6f, 0.6f});
  frames(2, kStep);
  // A child shape 0.8 off the body's centre touches the volume (half size 1) from |x +- 0.8| < 1.3 on.
  walk(o, 0, *volumeLog, 5, 0, "enter Tail", 2.1f);
  walk(o, 0, *volumeLog, 2.0f, 0, "enter Nose", 0.5f);
  walk(o, 0, *volumeLog, 0.4f, -5, "exit Tail", 0.5f);
  walk(o, 0, *volumeLog, -0.6f, -5, "exit Nose", 2.1f);
  EXPECT_EQ(volumeLog->log, (Log{"enter Tail", "enter Nose", "exit Tail", "exit Nose"}));
}

// Layers 8 and 9 do not collide: a mover on layer 8 passing through a volume on layer 9 meets nothing
// and leaves no pair in the broadphase, whether the matrix said so before or after it was placed.
TEST_F(Events, PairsTheMatrixExcludesRaiseNothingAndCostNoPair) {
  struct Case {
    const char* kind;
    bool excluded;
    bool excludedAfterPlacing;
  };
  const Case cases[] = {
      {"dynamic body", true, false},  {"kinematic body", true, false},
      {"controller", true, false},    {"body with a child collider", true, false},
      {"kinematic body", true, true}, {"static collider", true, false},
      {"dynamic body", false, false},  // the control: the same pair on layers that collide
  };
  volume.setLayer(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) +
                 (c.excluded ? c.excludedAfterPlacing ? ", excluded after placing" : ", excluded" : ""));
    volumeLog->clear();
    engine::physicsSettings().setLayersCollide(8, 9, !c.excluded || c.excludedAfterPlacing);
    Mover m = makeMover(c.kind);
    m.object->setLayer(8);
    if (m.owner) m.owner->setLayer(8);
    auto& mine = m.object->addComponent<Recorder>();
    frames(2, kStep);
    if (c.excludedAfterPlacing) engine::physicsSettings().setLayersCollide(8, 9, false);
    m.moveTo({0.5f, 0, 0});
    frames(3, kStep);
    const bool meets = !c.excluded && std::string(c.kind) != "static collider";
    EXPECT_EQ(world().pairCount(), meets ? 1u : 0u);
    EXPECT_EQ(volumeLog->log.empty(), !meets);
    EXPECT_EQ(mine.log.empty(), !meets);
    EXPECT_EQ(volumeLog->stays > 0, meets);
    engine::destroyImmediate(m.owner ? *m.owner : *m.object);
    frames(1, kStep);
  }
}

// Only the sides someone listens to are told, but a listener is never missed: one on the body's
// object alone hears what its child collider meets, and one added while the pair overlaps hears the
// stays from the next step and the exit.
TEST_F(Events, ListenersOnTheBodyOrAddedLaterHearThePair) {
  Mover m = makeMover("body with a child collider");
  auto& ownerLog = m.owner->addComponent<Recorder>();
  m.moveTo({0.5f, 0, 0});
  frames(3, kStep);
  EXPECT_EQ(ownerLog.log, Log{"enter Volume"});
  EXPECT_EQ(ownerLog.stays, 2);
  auto& late = m.object->addComponent<Recorder>();
  frames(2, kStep);
  EXPECT_TRUE(late.log.empty());
  EXPECT_EQ(late.stays, 2);
  m.moveTo({5, 0, 0});
  frames(1, kStep);
  EXPECT_EQ(late.log, Log{"exit Volume"});
  EXPECT_EQ(ownerLog.log, (Log{"enter Volume", "exit Volume"}));
}

TEST_F(Events, StayComesOncePerPhysicsStepWhateverTheFrameRate) {
  Mover m = makeMover("kinematic body");
  m.moveTo({0, 0, 0});
  frames(1, kStep);
  const int before = volumeLog->stays;
  const double start = rt.clock().fixedTime;
  frames(30, 1.0f / 144.0f);
  frames(10, 0.05f);
  const int steps = static_cast<int>(std::lround((rt.clock().fixedTime - start) / kStep));
  EXPECT_GT(steps, 20);
  EXPECT_EQ(volumeLog->stays - before, steps);
}

TEST_F(Events, StaticCollidersDoNotTriggerEachOther) {
  Mover m = makeMover("static collider");
  m.moveTo({0.5f, 0, 0});
  frames(3, kStep);
  EXPECT_TRUE(volumeLog->log.empty());
}

TEST_F(Events, DisablingForgetsThePairWithoutExitAndEnablingEntersAgain) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&, bool)> set;
  };
  const Case cases[] = {
      {"collider enabled flag", [](SceneObject& o, bool on) { o.getComponent<engine::Collider>()->setEnabled(on); }},
      {"object active flag", [](SceneObject& o, bool on) { o.setActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    volumeLog->clear();
    Mover m = makeMover("dynamic body");
    m.moveTo({0, 0, 0});
    frames(2, kStep);
    c.set(*m.object, false);
    frames(3, kStep);
    EXPECT_EQ(volumeLog->log, Log{"enter Mover"});
    c.set(*m.object, true);
    frames(2, kStep);
    EXPECT_EQ(volumeLog->log, (Log{"enter Mover", "enter Mover"}));
    engine::destroyImmediate(*m.object);
  }
}

TEST_F(Events, DestroyedCollidersLeaveNoPairBehind) {
  Mover m = makeMover("dynamic body");
  auto& mine = m.object->addComponent<Recorder>();
  m.moveTo({0, 0, 0});
  frames(2, kStep);
  engine::destroy(volume);
  frames(3, kStep);
  EXPECT_EQ(world().colliderCount(), 1u);
  EXPECT_EQ(mine.log, Log{"enter Volume"});
  const int stays = mine.stays;
  frames(2, kStep);
  EXPECT_EQ(mine.stays, stays);
}

TEST_F(Events, DisabledComponentsHearNothing) {
  volumeLog->setEnabled(false);
  Mover m = makeMover("dynamic body");
  m.moveTo({0, 0, 0});
  frames(3, kStep);
  EXPECT_TRUE(volumeLog->log.empty());
  EXPECT_EQ(volumeLog->stays, 0);
}

TEST_F(Events, ContactBeganOnBothSidesWithPointNormalAndImpulse) {
  engine::destroyImmediate(volume);
  auto& ground = floor();
  auto& groundLog = ground.object().addComponent<Recorder>();
  SceneObject& ball = object("Ball", {0, 1, 0});
  auto& rb = ball.addComponent<engine::RigidBody>();
  auto& shape = sphere(ball, 0.5f);
  auto& ballLog = ball.addComponent<Recorder>();
  runFor(2.0f, kStep);

  ASSERT_EQ(ballLog.contacts.size(), 1u);
  const engine::Contact& mine = ballLog.contacts[0];
  EXPECT_EQ(mine.collider, &ground);
  EXPECT_EQ(mine.thisCollider, &shape);
  EXPECT_EQ(mine.rigidBody, nullptr);
  EXPECT_NEAR(mine.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(mine.point.y, 0.0f, 0.02f);
  EXPECT_GT(mine.impulse.y, 0.0f);

  ASSERT_EQ(groundLog.contacts.size(), 1u);
  const engine::Contact& theirs = groundLog.contacts[0];
  EXPECT_EQ(theirs.collider, &shape);
  EXPECT_EQ(theirs.rigidBody, &rb);
  EXPECT_NEAR(theirs.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(theirs.impulse.y, -mine.impulse.y, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

  // Lifted and dropped again, it begins a second contact.
  ball.transform().setPosition({0, 1, 0});
  runFor(1.0f, kStep);
  EXPECT_EQ(ballLog.contacts.size(), 2u);
}

}  // namespace
}  // namespace physicstest
