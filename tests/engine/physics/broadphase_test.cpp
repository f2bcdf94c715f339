// The broadphase on its own: which pairs it offers the pair cache as proxies move, and what rays and
// box queries find in its trees.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/physics/internal/grouped_broadphase.h"

namespace physicstest {
namespace {

// A proxy's kind is the int its user pointer points at; kinds pair when either is 1 (a "trigger").
struct TriggerKinds : engine::GroupedBroadphase::Kinds {
  int kindOf(const btBroadphaseProxy& proxy) const override { return *static_cast<const int*>(proxy.m_clientObject); }
  bool mayPair(int a, int b) const override { return (a | b) & 1; }
};

// Accepts every pair it is offered and remembers which.
struct Offers : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    offered.insert(std::minmax(a, b));
    return true;
  }
  bool saw(btBroadphaseProxy* a, btBroadphaseProxy* b) const { return offered.count(std::minmax(a, b)) > 0; }
  mutable std::set<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> offered;
};

class Broadphase : public ::testing::Test {
 protected:
  Broadphase() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&offers);
    broadphase.setVelocityPrediction(1.0f);
  }
  ~Broadphase() override {
    for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, nullptr);
  }
  // A unit cube at `x` on the ground.
  btBroadphaseProxy* cube(float x, int group, int mask, const int* kind) {
    proxies.push_back(broadphase.createProxy(btVector3(x - 0.5f, 0, -0.5f), btVector3(x + 0.5f, 1, 0.5f),
                                             BOX_SHAPE_PROXYTYPE, const_cast<int*>(kind), group, mask, nullptr));
    return proxies.back();
  }
  void moveTo(btBroadphaseProxy* p, float x) {
    broadphase.setAabb(p, btVector3(x - 0.5f, 0, -0.5f), btVector3(x + 0.5f, 1, 0.5f), nullptr);
  }
  void step() { broadphase.calculateOverlappingPairs(nullptr); }
  bool paired(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    return broadphase.getOverlappingPairCache()->findPair(a, b) != nullptr;
  }

  TriggerKinds kinds;
  engine::GroupedBroadphase broadphase{&kinds};
  Offers offers;
  std::vector<btBroadphaseProxy*> proxies;
};

const int kSolid = 0, kTrigger = 1;

// A mover walks in small steps through a proxy that stands still (resting in its tree by then): a pair
// the filters exclude is never even offered; an accepted one is there while the two overlap and is let
// go once they have parted.
TEST_F(Broadphase, OnlyPairsTheFiltersAcceptAreOfferedAndTheyLastWhileTheBoxesOverlap) {
  struct Case {
    const char* name;
    int moverGroup, moverMask, standGroup, standMask;
    const int* moverKind;
    bool pairs;
  };
  const Case cases[] = {
      {"one group that collides with itself", 1, 1, 1, 1, &kTrigger, true},
      {"one group that does not collide with itself", 1, 2, 1, 2, &kTrigger, false},
      {"two groups that collide", 1, 2, 2, 1, &kTrigger, true},
      {"the mover's mask takes the other group, not the other way round", 1, 2, 2, 4, &kTrigger, false},
      {"groups that collide, kinds that never pair", 1, 2, 2, 1, &kSolid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    btBroadphaseProxy* stand = cube(0, c.standGroup, c.standMask, &kSolid);
    btBroadphaseProxy* mover = cube(-3, c.moverGroup, c.moverMask, c.moverKind);
    for (int i = 0; i < 3; ++i) step();  // the standing cube rests by now
    std::vector<bool> seen;
    for (float x = -3; x <= 3.01f; x += 0.1f) {
      moveTo(mover, x);
      step();
      seen.push_back(paired(mover, stand));
    }
    // Overlapping from |x| < 1 on (plus the fattening of the mover's leaf); apart again at x = 3.
    EXPECT_EQ(offers.saw(mover, stand), c.pairs);
    EXPECT_FALSE(seen.front());
    EXPECT_EQ(seen[30], c.pairs);  // x = 0
    EXPECT_FALSE(seen.back());
    offers.offered.clear();
    for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, nullptr);
    proxies.clear();
  }
}

// Rays and box queries find proxies of every group, mask and kind, resting or moving.
TEST_F(Broadphase, RaysAndBoxQueriesSeeEveryTree) {
  const std::vector<btBroadphaseProxy*> all = {cube(0, 1, 1, &kSolid), cube(2, 2, 0, &kTrigger), cube(4, 4, 7, &kSolid),
                                               cube(6, 1, 1, &kTrigger)};
  for (int i = 0; i < 3; ++i) step();
  moveTo(all[2], 4.2f);  // moving again, the others resting

  struct Found : btBroadphaseRayCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      seen.insert(proxy);
      return true;
    }
    std::set<const btBroadphaseProxy*> seen;
  };
  const std::set<const btBroadphaseProxy*> expected(all.begin(), all.end());
  Found box;
  broadphase.aabbTest(btVector3(-1, 0, -1), btVector3(7, 1, 1), box);
  EXPECT_EQ(box.seen, expected);

  Found ray;
  const btVector3 from(-2, 0.5f, 0), to(8, 0.5f, 0);
  const btVector3 dir = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    ray.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0;
  }
  ray.m_lambda_max = dir.dot(to - from);
  broadphase.rayTest(from, to, ray);
  EXPECT_EQ(ray.seen, expected);

  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  EXPECT_LE(lo.x(), -0.5f);
  EXPECT_GE(hi.x(), 6.5f);
}

// A proxy given a new filter pairs by it at once, without moving, and no longer by the old one.
TEST_F(Broadphase, AProxyWithANewFilterPairsByIt) {
  btBroadphaseProxy* stand = cube(0, 2, 2, &kSolid);
  btBroadphaseProxy* other = cube(0.5f, 1, 1, &kTrigger);
  step();
  EXPECT_FALSE(offers.saw(stand, other));
  broadphase.setFilter(other, 2, 2);
  EXPECT_TRUE(paired(stand, other));

  btBroadphaseProxy* late = cube(5, 2, 2, &kTrigger);
  broadphase.setFilter(late, 4, 4);
  moveTo(late, 0.2f);
  step();
  EXPECT_FALSE(offers.saw(stand, late));
  EXPECT_FALSE(offers.saw(other, late));
}

}  // namespace
}  // namespace physicstest
