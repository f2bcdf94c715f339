#include "engine/physics/internal/grouped_broadphase.h"

#include <algorithm>
#include <utility>

// The broadphase: proxies filed in trees by group, mask and kind; pairs looked for only between trees
// that may pair.

namespace engine {

namespace {

// Share of the resting trees' leaves re-sorted per step while they settle, and of the pair cache
// checked per step for pairs whose boxes parted, in percent.
constexpr int kRestingOptimisePercent = 1;
constexpr int kCleanupPercent = 10;

}  // namespace

struct GroupedBroadphase::Proxy : btDbvtProxy {
  using btDbvtProxy::btDbvtProxy;
  int bucket = 0;
  int kind = 0;
  bool resting = false;
  unsigned touched = 0;  // the step in which its box was last set
  size_t movingAt = 0;   // in moving_, while not resting
};

struct GroupedBroadphase::Bucket {
  int group = 0, mask = 0, kind = 0;
  btDbvt moving, resting;
  int restingLeft = 0;        // leaves of the resting tree still to re-sort
  std::vector<int> partners;  // the buckets whose proxies this one's may pair with (itself, if so)
};

// Adds the pair of two overlapping leaves, lower id first.
struct GroupedBroadphase::PairFinder : btDbvt::ICollide {
  explicit PairFinder(GroupedBroadphase& b) : broadphase(b) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    auto* pa = static_cast<Proxy*>(a->data);
    auto* pb = static_cast<Proxy*>(b->data);
    if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
    broadphase.pairs_->addOverlappingPair(pa, pb);
    ++broadphase.newPairs_;
  }
  GroupedBroadphase& broadphase;
};

GroupedBroadphase::GroupedBroadphase(const Kinds* kinds)
    : kinds_(kinds), pairs_(std::make_unique<btHashedOverlappingPairCache>()) {}

GroupedBroadphase::~GroupedBroadphase() = default;

int GroupedBroadphase::bucketFor(int group, int mask, int kind) {
  for (size_t i = 0; i < buckets_.size(); ++i) {
    const Bucket& b = *buckets_[i];
    if (b.group == group && b.mask == mask && b.kind == kind) return static_cast<int>(i);
  }
  const int index = static_cast<int>(buckets_.size());
  auto& added = *buckets_.emplace_back(std::make_unique<Bucket>());
  added.group = group;
  added.mask = mask;
  added.kind = kind;
  trees_.push_back(&added.moving);
  trees_.push_back(&added.resting);
  for (int i = 0; i <= index; ++i) {
    Bucket& other = *buckets_[static_cast<size_t>(i)];
    const bool pair = (group & other.mask) && (other.group & mask) && (!kinds_ || kinds_->mayPair(kind, other.kind));
    if (!pair) continue;
    added.partners.push_back(i);
    if (i != index) other.partners.push_back(index);
  }
  return index;
}

void GroupedBroadphase::startMoving(Proxy& p, const btDbvtVolume& box) {
  p.leaf = buckets_[static_cast<size_t>(p.bucket)]->moving.insert(box, &p);
  p.resting = false;
  p.touched = step_;
  p.movingAt = moving_.size();
  moving_.push_back(&p);
}

void GroupedBroadphase::takeOut(Proxy& p) {
  Bucket& b = *buckets_[static_cast<size_t>(p.bucket)];
  if (p.resting) {
    b.resting.remove(p.leaf);
    return;
  }
  b.moving.remove(p.leaf);
  moving_[p.movingAt] = moving_.back();
  moving_[p.movingAt]->movingAt = p.movingAt;
  moving_.pop_back();
}

void GroupedBroadphase::findPairs(Proxy& p) {
  needCleanup_ = true;
  PairFinder finder(*this);
  for (int i : buckets_[static_cast<size_t>(p.bucket)]->partners) {
    Bucket& other = *buckets_[static_cast<size_t>(i)];
    other.resting.collideTTpersistentStack(other.resting.m_root, p.leaf, finder);
    other.moving.collideTTpersistentStack(other.moving.m_root, p.leaf, finder);
  }
}

btBroadphaseProxy* GroupedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                  void* userPtr, int group, int mask, btDispatcher*) {
  auto* p = new Proxy(aabbMin, aabbMax, userPtr, group, mask);
  p->m_uniqueId = ++nextId_;
  p->kind = kinds_ ? kinds_->kindOf(*p) : 0;
  p->bucket = bucketFor(group, mask, p->kind);
  startMoving(*p, btDbvtVolume::FromMM(aabbMin, aabbMax));
  findPairs(*p);
  return p;
}

void GroupedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<Proxy*>(proxy);
  takeOut(*p);
  pairs_->removeOverlappingPairsContainingProxy(p, dispatcher);
  delete p;
  needCleanup_ = true;
}

void GroupedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
  auto* p = static_cast<Proxy*>(proxy);
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  p->touched = step_;
  // Most calls find the box still inside its fattened leaf, where nothing changes but the box.
  if (!p->resting && p->leaf->volume.Contain(box)) {
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    return;
  }
  Bucket& b = *buckets_[static_cast<size_t>(p->bucket)];
  if (p->resting) {
    b.resting.remove(p->leaf);
    startMoving(*p, box);
  } else if (Intersect(p->leaf->volume, box)) {
    // Out of its leaf but near it: the leaf is refitted round the box grown ahead along the motion
    // (by the old box's half size times the prediction).
    btVector3 ahead = (p->m_aabbMax - p->m_aabbMin) / 2 * prediction_;
    const btVector3 delta = aabbMin - p->m_aabbMin;
    for (int axis = 0; axis < 3; ++axis)
      if (delta[axis] < 0) ahead[axis] = -ahead[axis];
    b.moving.update(p->leaf, box, ahead, gDbvtMargin);
  } else {
    // Jumped away: the leaf takes the new box as it is.
    b.moving.update(p->leaf, box);
  }
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  findPairs(*p);
}

void GroupedBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void GroupedBroadphase::setFilter(btBroadphaseProxy* proxy, int group, int mask) {
  auto* p = static_cast<Proxy*>(proxy);
  p->m_collisionFilterGroup = group;
  p->m_collisionFilterMask = mask;
  const int to = bucketFor(group, mask, p->kind);
  if (to == p->bucket) return;
  takeOut(*p);
  p->bucket = to;
  startMoving(*p, btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax));
  findPairs(*p);
}

namespace {

struct RayTester : btDbvt::ICollide {
  explicit RayTester(btBroadphaseRayCallback& cb) : callback(cb) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseRayCallback& callback;
};

struct BoxTester : btDbvt::ICollide {
  explicit BoxTester(btBroadphaseAabbCallback& cb) : callback(cb) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback;
};

}  // namespace

void GroupedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  RayTester tester(callback);
  for (const btDbvt* tree : trees_)
    tree->rayTestInternal(tree->m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                          callback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
}

void GroupedBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
  BoxTester tester(callback);
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (const btDbvt* tree : trees_) tree->collideTV(tree->m_root, box, tester);
}

void GroupedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  for (auto& ptr : buckets_) {
    Bucket& b = *ptr;
    b.moving.optimizeIncremental(1);
    if (b.restingLeft > 0) {
      const int passes = 1 + b.resting.m_leaves * kRestingOptimisePercent / 100;
      b.resting.optimizeIncremental(passes);
      b.restingLeft = std::max(0, b.restingLeft - passes);
    }
  }
  restStill();
  letGoOfParted(dispatcher);
  ++step_;
  newPairs_ = 1;
  needCleanup_ = false;
}

// Proxies whose box was not set in the step before this one go to their resting tree with their
// box as it is, unfattened.
void GroupedBroadphase::restStill() {
  for (size_t i = 0; i < moving_.size();) {
    Proxy& p = *moving_[i];
    if (p.touched >= step_) {
      ++i;
      continue;
    }
    Bucket& b = *buckets_[static_cast<size_t>(p.bucket)];
    b.moving.remove(p.leaf);
    p.leaf = b.resting.insert(btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax), &p);
    p.resting = true;
    b.restingLeft = b.resting.m_leaves;
    moving_[i] = moving_.back();
    moving_[i]->movingAt = i;
    moving_.pop_back();
    needCleanup_ = true;
  }
}

// Checks a share of the pair cache (at least as many pairs as were found since the last step) and
// removes the pairs whose leaves no longer overlap.
void GroupedBroadphase::letGoOfParted(btDispatcher* dispatcher) {
  if (!needCleanup_) return;
  btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
  if (pairs.size() == 0) return;
  int count = std::min(pairs.size(), std::max(newPairs_, pairs.size() * kCleanupPercent / 100));
  for (int i = 0; i < count; ++i) {
    const btBroadphasePair& pair = pairs[(cleanupAt_ + i) % pairs.size()];
    auto* a = static_cast<Proxy*>(pair.m_pProxy0);
    auto* b = static_cast<Proxy*>(pair.m_pProxy1);
    if (Intersect(a->leaf->volume, b->leaf->volume)) continue;
    pairs_->removeOverlappingPair(a, b, dispatcher);
    --count;
    --i;
  }
  cleanupAt_ = pairs.size() > 0 ? (cleanupAt_ + count) % pairs.size() : 0;
}

void GroupedBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  for (const btDbvt* tree : trees_) {
    if (!tree->m_root) continue;
    if (any) {
      Merge(bounds, tree->m_root->volume, bounds);
    } else {
      bounds = tree->m_root->volume;
      any = true;
    }
  }
  aabbMin = bounds.Mins();
  aabbMax = bounds.Maxs();
}

void GroupedBroadphase::resetPool(btDispatcher*) {
  for (const btDbvt* tree : trees_)
    if (tree->m_leaves > 0) return;
  for (btDbvt* tree : trees_) tree->clear();
  for (auto& b : buckets_) b->restingLeft = 0;
  step_ = 0;
  nextId_ = 0;
  newPairs_ = 1;
  cleanupAt_ = 0;
  needCleanup_ = true;
}

}  // namespace engine
