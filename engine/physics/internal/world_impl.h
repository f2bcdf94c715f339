#pragma once
// The inside of the physics world: Bullet's objects, the records of colliders and bodies, what is
// waiting to be placed, and the pairs of the last step. Its parts are defined by concern in
// world_bodies.cpp (membership, shapes, placement, body settings), world_sync.cpp (following the
// scene, writing bodies back), world_pairs.cpp (pair filtering, trigger and contact events) and
// world_queries.cpp (rays, sweeps, overlaps).
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/internal/grouped_broadphase.h"
#include "engine/physics/internal/world_records.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Which pairs of collision objects Bullet considers at all. Every broadphase proxy carries the layer
// bits of its colliders as its group and the layers they collide with as its mask, and is of a kind
// (resting or moving, solid or trigger, dynamic): the broadphase never walks a proxy against the
// groups its mask turns down or the kinds it cannot pair with, and the filter turns down the rest of
// what cannot meet (parts of one body, bodies without colliders).
struct PairFilter : btOverlapFilterCallback, GroupedBroadphase::Kinds {
  // A kind's bits; dynamic bodies are moving too.
  static constexpr int kTrigger = 1, kMoving = 2, kDynamic = 4;
  struct Side {
    BodyEntry* owner = nullptr;
    bool empty = false;
  };
  static Side sideOf(const ObjectTag& t);
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  int kindOf(const btBroadphaseProxy& proxy) const override;
  // Something dynamic meets everything; otherwise only a trigger meets, and only when one of the two moves.
  bool mayPair(int a, int b) const override;
};

// Sphere-box and box-box pairs where one side is a trigger only need to know whether the two
// overlap. Where each side is a collision object of its own, or a box inside a body's compound meets a
// box, the overlap is tested afresh each step and kept as one contact point while it lasts, so that
// the pair's exit comes on the step the two part; a sphere or box inside a body's compound meeting the
// other kind uses Bullet's own sphere-box test. Pairs that collide for real keep the general test,
// whose contacts the solver relies on.
struct TriggerPairs : btCollisionAlgorithmCreateFunc {
  enum class Shapes { SphereBox, BoxSphere, BoxBox };
  TriggerPairs(btCollisionAlgorithmCreateFunc* generalTest, Shapes shapes);
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;
  btCollisionAlgorithmCreateFunc* general;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBoxInCompound;
  Shapes shapes;
};

// A trigger box or sphere meeting a body whose compound holds a few boxes and spheres: the children
// are tested one by one against the trigger, without the compound's general machinery. Pairs that
// collide for real, or other compounds, keep the general test.
struct TriggerOnBody : btCollisionAlgorithmCreateFunc {
  TriggerOnBody(btCollisionAlgorithmCreateFunc* generalTest, bool compoundFirst)
      : general(generalTest), compoundFirst(compoundFirst) {}
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;
  btCollisionAlgorithmCreateFunc* general;
  bool compoundFirst;
};

// Bullet's world with one change to its step: a kinematic body that moved without turning since the
// step before (a zombie walking straight) takes its velocity from its origin alone, without working
// out the turn between two equal rotations.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void saveKinematicState(btScalar timeStep) override;
};

// Per-child layer filtering inside compounds (a body's child colliders may sit on other layers).
bool childPairCollides(const btCollisionShape* a, const btCollisionShape* b);

// Two colliders touching in a step.
struct PairTouch {
  ColliderEntry* a;
  ColliderEntry* b;
  Vec3 pointOnA{0, 0, 0};
  Vec3 pointOnB{0, 0, 0};
  Vec3 normalOnB{0, 0, 0};  // from b towards a
  float impulse = 0;
};

// Pairs of colliders (either order) to numbers: open addressing in a table kept from step to step, so
// that finding the touching pairs of a step allocates nothing once the table has grown.
class PairIndex {
 public:
  void clear();
  // The number stored for the pair; the pair is stored with `value` when it is new.
  size_t findOrAdd(const ColliderEntry* a, const ColliderEntry* b, size_t value);
  bool contains(const ColliderEntry* a, const ColliderEntry* b) const;

 private:
  struct Slot {
    const ColliderEntry* a = nullptr;
    const ColliderEntry* b = nullptr;
    size_t value = 0;
  };
  size_t home(const ColliderEntry* a, const ColliderEntry* b) const;
  void grow();
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

enum class PairEventKind { Enter, Stay, Exit, Contact };
struct PairEvent {
  PairEventKind kind;
  Ref<Collider> self;
  Ref<Collider> other;
  Ref<RigidBody> otherBody;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  Vec3 impulse{0, 0, 0};
};

struct PhysicsWorld::Impl {
  explicit Impl(Runtime& r);
  ~Impl();

  Runtime& rt;
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  TriggerPairs sphereBox{config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE),
                         TriggerPairs::Shapes::SphereBox};
  TriggerPairs boxSphere{config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE),
                         TriggerPairs::Shapes::BoxSphere};
  TriggerPairs boxBox{config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE),
                      TriggerPairs::Shapes::BoxBox};
  TriggerOnBody compoundBox{config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE),
                            true};
  TriggerOnBody compoundSphere{config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE),
                               true};
  TriggerOnBody boxCompound{config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE),
                            false};
  TriggerOnBody sphereCompound{config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE),
                               false};
  GroupedBroadphase broadphase{&filter};
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &config};
  Vec3 gravity{0, 0, 0};

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<BodyEntry*> writeOrder;  // bodies by depth, rebuilt when it goes stale
  bool writeOrderStale = true;
  std::vector<ColliderEntry*> dirty;
  std::vector<BodyEntry*> dirtyBodies;
  std::vector<Ref<SceneObject>> rehome;  // subtrees whose colliders may have a new owner
  uint64_t syncedFrame = ~uint64_t{0};
  uint64_t syncEpoch = 0;                      // the transforms' change epoch taken at the last sync
  size_t followed = 0;                         // transforms the last sync looked at
  std::array<uint32_t, kLayerCount> matrix{};  // the collision matrix the proxies' masks come from
  size_t placedSinceOptimize = 0;

  std::vector<PairTouch> triggerPairs;  // overlapping in the last step
  std::vector<PairTouch> contactPairs;  // touching in the last step
  // Scratch of collectEvents, kept so that a step allocates nothing.
  std::vector<PairTouch> triggersNow, contactsNow;
  PairIndex triggerIndex, contactIndex;
  // The indexes of the step before, which are the last step's own unless pairs were forgotten since.
  PairIndex triggersBefore, contactsBefore;
  bool pairsForgotten = false;
  std::vector<PairEvent> events;

  // Membership (world_bodies.cpp).
  void queue(ColliderEntry& e);
  void queue(BodyEntry& b);
  // Wakes the bodies whose bounds touch `object`'s: something they may rest on moves or goes.
  void wakeAround(const btCollisionObject& object);
  // Takes the collider out of Bullet (its shape stays built).
  void unplace(ColliderEntry& e);
  void setOwner(ColliderEntry& e, BodyEntry* owner);
  BodyEntry* findOwner(const ColliderEntry& e) const;

  // Shapes and placement (world_bodies.cpp).
  void buildShape(ColliderEntry& e);
  void buildMesh(ColliderEntry& e, const Vec3& s);
  // Builds the shape and puts the collider into its body's compound or into the world on its own.
  void place(ColliderEntry& e);
  void rebuildChildren(BodyEntry& b);
  static btTransform bodyPoseFromTransform(const BodyEntry& b);
  // Puts the body into the world with its current colliders and settings.
  void rebuildBody(BodyEntry& b);
  // Applies the body's settings; `full` also redoes mass and flags.
  void applySettings(BodyEntry& b, bool full);
  // The broadphase group and mask of a standalone collider, or of a body from its compound's children.
  int maskOf(int group) const;
  int groupOf(const BodyEntry& b) const;
  // Gives every proxy the masks of a collision matrix that changed since they were set.
  void refilter();

  // Keeping up with the scene (world_sync.cpp).
  void readPose(ColliderEntry& e);
  // Places what is waiting: new colliders, colliders with a new owner, changed bodies.
  void flush();
  // Follows moved transforms and changed fields.
  // `beforeStep`: the step follows at once and refreshes the bounds of every awake object itself.
  // `around`: between steps, a query that reaches only that box needs only what may lie in it; the
  // kinematic movers outside it are left behind until a query or the step needs them.
  struct Region {
    btVector3 lo, hi;
  };
  void sync(bool beforeStep, const Region* around = nullptr);
  void prepare(bool force, bool beforeStep = false);
  void prepareAround(const Region& around);
  void followBody(BodyEntry& b, bool beforeStep, const Region* around);
  void followCollider(ColliderEntry& e, bool beforeStep, const Region* around);
  void leaveBehind(BodyEntry& b);
  void leaveBehind(ColliderEntry& e);
  // Follows what this frame's sync around a region left behind.
  void catchUp(bool beforeStep);
  std::vector<BodyEntry*> behindBodies;
  std::vector<ColliderEntry*> behindColliders;
  bool partial = false;  // this frame's sync left movers behind; `region` is what it brought up to date
  Region region;
  // Brings an object's broadphase bounds up to date, unless the step about to run does it anyway.
  void refreshBounds(btCollisionObject& object, bool beforeStep);
  // Writes dynamic bodies back to their transforms: after a step, or interpolated each frame.
  void writeBack(bool afterStep);

  // One step with its events (physics_world.cpp).
  void step(float dt);

  // Pairs and events (world_pairs.cpp).
  void forgetPairs(const ColliderEntry& e);
  // The events of the step just taken, into `events`.
  void collectEvents();
  static uint32_t hookOf(PairEventKind kind);
  // Whether a component of the collider's object or of its body's object defines the event's hook.
  static bool hears(const ColliderEntry& self, PairEventKind kind);
  // Hooks go to the enabled components of the collider's object and of its body's object.
  static void deliver(const std::vector<PairEvent>& events);
};

}  // namespace engine
