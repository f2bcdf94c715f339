/*
 * Drives the frame loop and takes components through creation, activation, start, deactivation and
 * destruction. Activation queues a component in the pending list; startPending later runs its
 * first-frame hook and files it in the per-hook lists that frame() walks by priority. Those lists
 * hold plain pointers they do not own, so a component must leave them before it dies, which is why
 * both destroy paths deactivate first. Ordinary destroy requests are only collected, and
 * applyDestroys carries them out near the end of the frame.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {
Runtime* currentRuntime = nullptr;
}

// Components that take part in one hook, bucketed by execution priority. Removal leaves a hole that
// a later compaction closes, so that lists can change while they are being walked.
class HookList {
 public:
  // The slot picks this list's entry in a component's listIndex_, so one component can be in
  // several lists at once; a negative entry means it is not a member.
  explicit HookList(int slot) : slot_(slot) {}

  // A member is added once: a component switched off and on again while it waited in the batch of
  // components being started is queued again, and must not be visited twice a frame.
  void add(Component& c) {
    if (contains(c)) return;
    Bucket& b = bucket(c.priority_);
    // The index counts within the priority's bucket, so remove() finds the entry without a search.
    // For that, priority_ must not change while the component is a member.
    c.listIndex_[slot_] = static_cast<int32_t>(b.items.size());
    b.items.push_back(&c);
    ++count_;
  }

  void remove(Component& c) {
    const int32_t idx = c.listIndex_[slot_];
    if (idx < 0) return;
    Bucket& b = bucket(c.priority_);
    // Only the entry is cleared. Erasing it would shift the later members, so their stored indices
    // would be wrong and a walk in progress would skip one.
    b.items[static_cast<size_t>(idx)] = nullptr;
    ++b.holes;
    c.listIndex_[slot_] = -1;
    --count_;
  }

  bool contains(const Component& c) const { return c.listIndex_[slot_] >= 0; }
  size_t size() const { return count_; }

  // Visits the members present when the walk starts, by priority; members added meanwhile wait.
  template <class F>
  void forEach(F&& f) {
    // Counts nested walks, so that compact() waits until the outermost one has ended.
    ++walking_;
    for (size_t bi = 0; bi < buckets_.size(); ++bi) {
      const size_t n = buckets_[bi].items.size();
      for (size_t i = 0; i < n; ++i) {
        if (Component* c = buckets_[bi].items[i]) f(*c);
      }
    }
    --walking_;
    compact();
  }

  // Removes and returns every member, in priority order.
  std::vector<Component*> takeAll() {
    std::vector<Component*> out;
    out.reserve(count_);
    for (Bucket& b : buckets_) {
      for (Component* c : b.items) {
        if (!c) continue;
        // Resetting the index lets a component be queued again while the caller is still working
        // through the returned batch.
        c->listIndex_[slot_] = -1;
        out.push_back(c);
      }
      b.items.clear();
      b.holes = 0;
    }
    count_ = 0;
    return out;
  }

 private:
  struct Bucket {
    int priority;
    std::vector<Component*> items;
    size_t holes = 0;
  };

  Bucket& bucket(int priority) {
    // Buckets stay sorted by ascending priority, so priority -10 is visited before 0.
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), priority,
                               [](const Bucket& b, int p) { return b.priority < p; });
    // Members join only between walks (see Runtime::startPending), so buckets never move under one.
    if (it == buckets_.end() || it->priority != priority) it = buckets_.insert(it, Bucket{priority, {}, 0});
    return *it;
  }

  void compact() {
    if (walking_) return;
    for (Bucket& b : buckets_) {
      // Compacts once at least a quarter of the entries are holes: 2 holes in 8 entries (2 * 4 =
      // 8) are closed, 2 in 9 are left for later.
      if (b.holes == 0 || b.holes * 4 < b.items.size()) continue;
      size_t out = 0;
      for (Component* c : b.items) {
        if (!c) continue;
        // Members move down in place and keep their order; the stored index must follow, or a
        // later remove() would clear another component's entry.
        c->listIndex_[slot_] = static_cast<int32_t>(out);
        b.items[out++] = c;
      }
      b.items.resize(out);
      b.holes = 0;
    }
  }

  int slot_;
  std::vector<Bucket> buckets_;
  size_t count_ = 0;
  int walking_ = 0;
};

namespace {
// The values index lists_ and serve as slots. becameInactive loops over the first four, so the
// pending list has to stay last.
enum ListId { kFrameList, kPhysicsList, kAfterList, kGuiList, kPendingList };
// A component with none of these hooks is never queued for starting, because no list would ever
// visit it.
constexpr uint32_t kListHooks = kHookFirstFrame | kHookFrame | kHookPhysicsStep | kHookAfterFrame | kHookGui;
}  // namespace

Runtime::Runtime()
    : scheduler_(clock_), scene_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("kept")) {
  for (int i = 0; i < 5; ++i) lists_[i] = std::make_unique<HookList>(i);
  scene_->running_ = true;
  persistent_->running_ = true;
  // Runtimes nest: the new one becomes current and remembers the one before it.
  previous_ = currentRuntime;
  currentRuntime = this;
}

Runtime::~Runtime() {
  // Objects go first (their hooks may use services), then services in reverse order of creation.
  scene_.reset();
  persistent_.reset();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
  // Restored last, so that destructors of objects and services can still reach this runtime
  // through current(). Nested runtimes must be destroyed in reverse order of creation for this to
  // hold.
  currentRuntime = previous_;
}

Runtime& Runtime::current() {
  assert(currentRuntime && "no engine runtime exists");
  return *currentRuntime;
}
Runtime* Runtime::currentOrNull() { return currentRuntime; }

void Runtime::addPhaseCallback(Phase phase, std::function<void()> fn, int order) {
  auto& list = phases_[static_cast<int>(phase)];
  // upper_bound places a callback after those of equal order, so ties run in registration order:
  // adding order 0 to {0, 0, 5} inserts at index 2.
  auto it = std::upper_bound(list.begin(), list.end(), order, [](int o, const auto& e) { return o < e.first; });
  list.insert(it, {order, std::move(fn)});
}

void Runtime::runPhase(Phase phase) {
  auto& list = phases_[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i].second();
}

void Runtime::frame(float unscaledSeconds) {
  inFrame_ = true;
  Clock& c = clock_;
  // Negative input counts as zero and a long stall is cut to maximumDeltaTime, which also limits
  // how many fixed steps the loop below has to catch up on.
  c.unscaledDeltaTime = std::min(std::max(unscaledSeconds, 0.0f), c.maximumDeltaTime);
  c.deltaTime = c.unscaledDeltaTime * c.timeScale;
  c.unscaledTime += c.unscaledDeltaTime;
  c.time += c.deltaTime;
  ++c.frameCount;

  runPhase(Phase::Input);

  const float frameDelta = c.deltaTime;
  // With a step of 0.02 and both clocks at 0, a frame of 0.05 runs steps at 0.02 and 0.04; the
  // remaining 0.01 carries over to the next frame. The 1e-9 keeps rounding from delaying a step
  // that is due, and the test for a positive step prevents an endless loop.
  while (c.fixedDeltaTime > 0 && c.fixedTime + c.fixedDeltaTime <= c.time + 1e-9) {
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    // Hooks and callbacks inside the step read the fixed step as deltaTime; the frame's own value
    // is put back after each step.
    c.deltaTime = c.fixedDeltaTime;
    startPending();
    lists_[kPhysicsList]->forEach([](Component& comp) { comp.physicsStep(); });
    runPhase(Phase::Simulate);
    c.inFixedStep = false;
    c.deltaTime = frameDelta;
  }

  // Needed even after fixed steps, because there may have been none this frame, and because
  // physics hooks and Simulate callbacks can activate further components.
  startPending();
  lists_[kFrameList]->forEach([](Component& comp) { comp.frame(); });

  scheduler_.resumeFrameWaits(c.time, c.frameCount);
  scheduler_.runInvocations(c.time, c.frameCount);
  scheduler_.drainPosted();

  runPhase(Phase::Systems);
  runPhase(Phase::Animation);

  lists_[kAfterList]->forEach([](Component& comp) { comp.afterFrame(); });

  // Without a GUI, both the Gui phase and the drawing hooks are skipped.
  if (gui_) {
    runPhase(Phase::Gui);  // the UI module begins its frame of immediate-mode draws here
    Gui& gui = *gui_;
    lists_[kGuiList]->forEach([&gui](Component& comp) { comp.drawGui(gui); });
  }

  scheduler_.resumeEndOfFrame();
  // Objects marked for destruction during the frame exist up to here, so hooks and routines
  // earlier in the frame can still use them. The queues are worked off before the SceneSwitch
  // phase can replace the scene.
  applyDestroys();
  runPhase(Phase::SceneSwitch);
  inFrame_ = false;
}

// ---- lifecycle ------------------------------------------------------------------------------------

void Runtime::startPending() {
  HookList& pending = *lists_[kPendingList];
  if (pending.size() == 0) return;
  // takeAll empties the list first, so components activated by a first-frame hook wait for the
  // next call instead of extending this batch.
  for (Component* c : pending.takeAll()) {
    c->pending_ = false;
    // A component deactivated while it waited in the batch is dropped here; becameInactive could
    // not remove it, since takeAll had already cleared its index.
    if (!c->active_) continue;
    if ((c->hooks_ & kHookFirstFrame) && !c->started_) {
      // Set before the call and kept through deactivation, so the first-frame hook runs once,
      // however often the component is switched off and on.
      c->started_ = true;
      c->firstFrame();
      if (!c->active_ || c->pending_) continue;  // deactivated (or re-queued) by its own first frame
    }
    c->started_ = true;
    if (c->hooks_ & kHookFrame) lists_[kFrameList]->add(*c);
    if (c->hooks_ & kHookPhysicsStep) lists_[kPhysicsList]->add(*c);
    if (c->hooks_ & kHookAfterFrame) lists_[kAfterList]->add(*c);
    if (c->hooks_ & kHookGui) lists_[kGuiList]->add(*c);
  }
}

// Makes a component active and queues it. The per-hook lists are not touched here, because this
// can run in the middle of a walk over one of them.
void Runtime::becameActive(Component& c) {
  c.active_ = true;
  c.activated();
  // Checked again after the hook: activated() may have switched the component off, or off and on,
  // in which case the nested call has already queued it.
  if (c.active_ && (c.hooks_ & kListHooks) && !c.pending_) {
    c.pending_ = true;
    lists_[kPendingList]->add(c);
  }
}

void Runtime::becameInactive(Component& c) {
  c.active_ = false;
  if (c.pending_) {
    c.pending_ = false;
    lists_[kPendingList]->remove(c);
  }
  // Removing a component from a list it is not in does nothing, so its hook mask need not be
  // consulted.
  for (int i = 0; i < 4; ++i) lists_[i]->remove(c);
  // Runs after the removals, so if the hook reactivates the component, its new place in the
  // pending list is kept.
  c.deactivated();
}

void Runtime::componentAttached(Component& c) {
  SceneObject& o = c.object();
  // On an inactive object nothing happens yet; activateRoots runs the creation hook when the
  // object first becomes active.
  if (!o.activeInHierarchy_) return;
  c.created_ = true;
  c.created();
  // Every condition is read after created(), which may have disabled the component, deactivated
  // its object, requested destruction or already caused activation.
  if (o.activeInHierarchy_ && c.enabled_ && !c.active_ && !c.destroyRequested_) becameActive(c);
}

// Both branches compare with active_, so a repeated notification has no effect.
void Runtime::componentEnabledChanged(Component& c) {
  if (c.enabled_ && !c.active_) {
    becameActive(c);
  } else if (!c.enabled_ && c.active_) {
    becameInactive(c);
  }
}

namespace {
// Lists the subtree parent first and leaves out whole branches below an object that is switched
// off. Handles are collected instead of pointers, since hooks run later may destroy some of the
// objects.
void collectWaking(SceneObject& o, std::vector<Ref<SceneObject>>& out) {
  if (!o.activeSelf()) return;
  out.emplace_back(o);
  for (size_t i = 0; i < o.childCount(); ++i) collectWaking(*o.child(i), out);
}
}  // namespace

// Works in three passes: mark every waking object active, run the creation hooks, then run the
// activation hooks. For a parent A with child B the order is A created, B created, A activated, B
// activated, so an activation hook can rely on the whole batch having been created.
void Runtime::activateRoots(const std::vector<SceneObject*>& roots) {
  std::vector<Ref<SceneObject>> woke;
  for (SceneObject* root : roots) {
    if (!root->scene_ || !root->activeSelf_ || (root->parent_ && !root->parent_->activeInHierarchy_)) continue;
    std::vector<Ref<SceneObject>> subtree;
    collectWaking(*root, subtree);
    for (auto& r : subtree) {
      // Already active objects are passed over, so a root listed twice or nested under another one
      // wakes once.
      if (r->activeInHierarchy_) continue;
      r->setActiveInHierarchy(true);
      woke.push_back(r);
    }
  }
  // Every creation hook of the batch runs before any activation hook.
  for (auto& ref : woke) {
    SceneObject* o = ref.get();
    // Indexed because hooks may add components and reallocate the vector. The handle is read again
    // after each hook, and the loop ends if the object has died or become inactive.
    for (size_t i = 0; o && o->activeInHierarchy_ && i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_ || c.destroyRequested_) continue;
      c.created_ = true;
      c.created();
      o = ref.get();
    }
  }
  for (auto& ref : woke) {
    SceneObject* o = ref.get();
    for (size_t i = 0; o && o->activeInHierarchy_ && i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Components that a nested activation or componentAttached has already made active are
      // skipped, so activated() does not run twice.
      if (c.created_ && c.enabled_ && !c.active_ && !c.destroyRequested_) becameActive(c);
      o = ref.get();
    }
  }
}

void Runtime::activateSubtree(SceneObject& root) { activateRoots({&root}); }

// Marks the whole subtree inactive before any hook runs, so a deactivation hook sees its
// descendants as inactive too. The components' enabled_ flags stay as they are and decide what
// comes back on the next activation.
void Runtime::deactivateSubtree(SceneObject& root) {
  std::vector<SceneObject*> went;
  auto mark = [&](auto&& self, SceneObject& o) -> void {
    // Everything below an inactive object is already inactive, so the walk can stop here.
    if (!o.activeInHierarchy_) return;
    o.setActiveInHierarchy(false);
    went.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
  };
  mark(mark, root);
  for (SceneObject* o : went) {
    scheduler_.stopHostedBy(*o);
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.active_) becameInactive(c);
    }
  }
}

// ---- destruction ----------------------------------------------------------------------------------

void Runtime::destroy(SceneObject& object, float delay) {
  if (delay <= 0) {
    if (!object.destroyRequested_) {
      object.destroyRequested_ = true;
      pendingDestroy_.emplace_back(object);
    }
    return;
  }
  // Measured in scaled game time, so a time scale of 0 holds the countdown. At time 10, a delay of
  // 5 stores 15; a later call with a delay of 2 lowers it to 12, and one with a delay of 8 changes
  // nothing.
  const double at = clock_.time + delay;
  if (object.destroyAt_ < 0) {
    object.destroyAt_ = at;
    delayedDestroy_.emplace_back(object);
  } else {
    object.destroyAt_ = std::min(object.destroyAt_, at);  // the earliest schedule wins
  }
}

void Runtime::destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  pendingComponentDestroy_.emplace_back(component);
}

void Runtime::destroyImmediate(SceneObject& object) { destroyNow(object); }
void Runtime::destroyImmediate(Component& component) { destroyComponentNow(component); }

void Runtime::applyDestroys() {
  for (auto& ref : delayedDestroy_) {
    SceneObject* o = ref.get();
    if (o && o->destroyAt_ <= clock_.time + 1e-6) destroy(*o);
  }
  // Drops entries that were just moved to pendingDestroy_, were requested by another path, or have
  // died meanwhile.
  std::erase_if(delayedDestroy_, [](const Ref<SceneObject>& r) { return !r || r->destroyRequested_; });

  // Destruction hooks may request more destroys. Swapping the queues into locals keeps the vectors
  // being walked unchanged, and the outer loop repeats until no request is left, all within this
  // frame.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(pendingComponentDestroy_);
    for (auto& c : comps)
      if (Component* p = c.get()) destroyComponentNow(*p);
    std::vector<Ref<SceneObject>> objs;
    objs.swap(pendingDestroy_);
    for (auto& o : objs)
      if (SceneObject* p = o.get()) destroyNow(*p);
  }
}

void Runtime::destroyComponentNow(Component& c) {
  if (c.active_) becameInactive(c);
  if (c.created_) c.destroyed();
  // Comes after both hooks, so routines they started are stopped as well.
  scheduler_.stopStartedBy(c);
  // Fetched before the erase below, which frees the component.
  SceneObject& o = c.object();
  auto& list = o.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it == list.end()) return;
  list.erase(it);
  // The mask is rebuilt from the remaining components, because one of them may define the same
  // hook as the one removed.
  o.componentHooks_ = 0;
  for (const auto& other : list) o.componentHooks_ |= other->hooks_;
}

void Runtime::destroyNow(SceneObject& object) {
  if (object.activeInHierarchy_) deactivateSubtree(object);
  std::vector<Ref<SceneObject>> all;
  object.visit([&](SceneObject& o) { all.emplace_back(o); });
  // Reverse pre-order runs children before their parents: a tree visited as A, B, C is torn down
  // as C, B, A.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    SceneObject* o = it->get();
    if (!o) continue;
    scheduler_.stopHostedBy(*o);
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_) {
        // Cleared first, so a nested destroy from within the hook does not run it a second time.
        c.created_ = false;
        c.destroyed();
      }
    }
  }
  // Routines started by destroyed hooks die with the object as well.
  for (auto& ref : all)
    if (SceneObject* o = ref.get()) scheduler_.stopHostedBy(*o);

  // Ownership moves here before the entry is erased, so the list is consistent again when the
  // destructors run. An object with neither parent nor scene is owned elsewhere; `owned` then
  // stays null and nothing is freed.
  std::unique_ptr<SceneObject> owned;
  if (SceneObject* p = object.parent_) {
    auto& siblings = p->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& q) { return q.get() == &object; });
    if (it != siblings.end()) {
      owned = std::move(*it);
      siblings.erase(it);
    }
  } else if (object.scene_) {
    owned = object.scene_->release(object);
  }
  // `owned` dies here: every handle of the subtree reads as null from now on.
}

void Runtime::switchScene(std::unique_ptr<Scene> next) {
  Scene& old = *scene_;
  // All roots are deactivated before the first is destroyed. The size is read on each round, so
  // roots added by a hook are covered too.
  for (size_t i = 0; i < old.roots_.size(); ++i)
    if (old.roots_[i]->activeInHierarchy_) deactivateSubtree(*old.roots_[i]);
  while (!old.roots_.empty()) destroyNow(*old.roots_.back());
  scene_->running_ = false;
  scene_ = std::move(next);
  // Set before any hook of the new scene runs, so objects that those hooks create through adopt()
  // start at once. `next` must not be null.
  scene_->running_ = true;
  // A separate list, because creation hooks may add to roots_ while activation is under way.
  std::vector<SceneObject*> roots;
  for (auto& r : scene_->roots_) {
    r->setSceneRecursive(scene_.get());
    roots.push_back(r.get());
  }
  activateRoots(roots);
}

void Runtime::quit() {
  if (quitRequested_) return;
  // Set first, so a hook or handler that calls quit() again returns at once. Objects are only
  // deactivated here, not destroyed.
  quitRequested_ = true;
  for (Scene* s : {scene_.get(), persistent_.get()})
    for (size_t i = 0; i < s->roots_.size(); ++i)
      if (s->roots_[i]->activeInHierarchy_) deactivateSubtree(*s->roots_[i]);
  for (auto& fn : quitHandlers_) fn();
}

// ---- shortcuts ------------------------------------------------------------------------------------

void destroy(SceneObject& object, float delay) { Runtime::current().destroy(object, delay); }
void destroy(Component& component) { Runtime::current().destroy(component); }
void destroyImmediate(SceneObject& object) { Runtime::current().destroyImmediate(object); }

// Inside a physics step this is the fixed step, because frame() swaps the value for its duration.
float deltaTime() { return Runtime::current().clock().deltaTime; }
float unscaledDeltaTime() { return Runtime::current().clock().unscaledDeltaTime; }
float fixedDeltaTime() { return Runtime::current().clock().fixedDeltaTime; }
// As a float, neighbouring values are about 0.002 s apart once the time passes 16384 s, roughly
// four and a half hours.
float gameTime() { return static_cast<float>(Runtime::current().clock().time); }
float fixedTime() { return static_cast<float>(Runtime::current().clock().fixedTime); }
float timeScale() { return Runtime::current().clock().timeScale; }
// Negative scales become 0, so game time can stop but not run backwards; frame() applies the new
// scale when it next computes deltaTime.
void setTimeScale(float scale) { Runtime::current().clock().timeScale = std::max(0.0f, scale); }
uint64_t frameCount() { return Runtime::current().clock().frameCount; }

}  // namespace engine
