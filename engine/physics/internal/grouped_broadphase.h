#pragma once
// A broadphase that files its proxies by what they may pair with: one moving and one resting tree per
// group, mask and kind of proxy. A proxy whose box moves out of its fattened leaf is walked only
// against the trees whose proxies it may pair with, so a dense crowd of proxies that never pair with
// each other (zombies, with enemy-against-enemy collisions off) costs no walk through the crowd and no
// pair to turn down. Otherwise it keeps a dynamic tree broadphase's habits: leaves fattened along their
// motion, proxies that stop moving moved to a resting tree after two steps, and pairs let go a tenth
// of the cache per step once their boxes part.
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <memory>
#include <vector>

namespace engine {

class GroupedBroadphase : public btBroadphaseInterface {
 public:
  // Sorts proxies into kinds that the world's pair filter treats alike (resting or moving, solid or
  // trigger, say): two proxies of kinds that never pair are never walked against each other.
  struct Kinds {
    virtual ~Kinds() = default;
    virtual int kindOf(const btBroadphaseProxy& proxy) const = 0;
    virtual bool mayPair(int a, int b) const = 0;
  };

  // Without `kinds`, every proxy is of one kind and only group and mask decide.
  explicit GroupedBroadphase(const Kinds* kinds = nullptr);
  ~GroupedBroadphase() override;
  GroupedBroadphase(const GroupedBroadphase&) = delete;
  GroupedBroadphase& operator=(const GroupedBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  // Rays and box queries look into every tree, whatever its group.
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  // Once per step: tidies the trees, rests what stopped moving and lets go of pairs whose boxes parted.
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return pairs_.get(); }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_.get(); }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;
  void printStats() override {}

  // Gives a proxy a new group and mask: it moves to the trees of its new filter and looks for pairs by it
  // at once. Pairs it has stay until their boxes part.
  void setFilter(btBroadphaseProxy* proxy, int group, int mask);
  // How far ahead along its motion a moving leaf reaches, in halves of its own size.
  void setVelocityPrediction(btScalar prediction) { prediction_ = prediction; }
  // Every tree (moving and resting of each filter), for walks and rebuilds that look at all proxies.
  const std::vector<btDbvt*>& trees() const { return trees_; }

 private:
  struct Proxy;
  struct Bucket;
  struct PairFinder;

  int bucketFor(int group, int mask, int kind);
  // Puts the proxy in its bucket's moving tree with `box`.
  void startMoving(Proxy& p, const btDbvtVolume& box);
  // Takes the proxy's leaf out of its tree (and out of moving_ when it moves).
  void takeOut(Proxy& p);
  // Adds the pairs of the proxy's leaf with every tree it may pair with.
  void findPairs(Proxy& p);
  void restStill();
  void letGoOfParted(btDispatcher* dispatcher);

  const Kinds* kinds_;
  std::unique_ptr<btHashedOverlappingPairCache> pairs_;
  std::vector<std::unique_ptr<Bucket>> buckets_;
  std::vector<btDbvt*> trees_;
  std::vector<Proxy*> moving_;  // proxies in moving trees
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
  btScalar prediction_ = 0;
  unsigned step_ = 0;  // steps taken (calls of calculateOverlappingPairs)
  int nextId_ = 0;     // of proxies, which order the two sides of a pair
  int newPairs_ = 1;   // pairs found since the last step: at least as many are checked for parting
  int cleanupAt_ = 0;  // where in the pair cache the next check for parted pairs starts
  bool needCleanup_ = true;
};

}  // namespace engine
