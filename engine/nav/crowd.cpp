#include "engine/nav/internal/crowd.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Agents bound within this distance of a field's destination read that field.
constexpr float kFieldSlack = 1.0f;
// How many cells ahead along its field an agent looks for a point it can walk to straight, and how
// many cells away a destination in plain sight is walked to straight.
constexpr int kLookAhead = 16;
constexpr float kSightCells = 64;
// Frames between two choices of that point (staggered over the agents; twice as many far from the
// destination). A choice is made again only when the agent, its destination or its field has changed
// cell since: from the same cells the same way is found.
constexpr int kRefreshFrames = 4;
// Neighbours nearer than their radii plus this push each other apart while walking.
constexpr float kSeparationMargin = 0.4f;
constexpr float kSeparationWeight = 2.0f;
// Overlaps are pushed apart in this many passes, each resolving this share of every overlap (an agent
// takes half of one with another agent, all of one with an obstacle).
constexpr int kResolvePasses = 3;
constexpr float kResolveShare = 0.7f;
// How far ahead (in seconds of walking) an agent looks for obstacles in its way, and how far round it
// an obstacle may stand to count.
constexpr float kObstacleHorizon = 1.0f;
constexpr float kObstacleRange = 4.0f;
// Agents this far (walking distance) from their destination choose their velocity every other frame,
// alternate halves of them each frame, and keep last frame's choice in between: at that distance half
// a frame's lag in steering is not seen, and the work halves. Their neighbours are found every frame,
// so that overlaps are always pushed apart.
constexpr float kFarWalk = 12.0f;

float flatLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

Crowd::Crowd() = default;
Crowd::~Crowd() = default;

void Crowd::reset(const WalkGrid* grid, int capacity) {
  grid_ = grid && !grid->empty() ? grid : nullptr;
  members_.assign(static_cast<size_t>(std::max(capacity, 0)), CrowdMember{});
  end_ = 0;
  free_.clear();
  for (int i = capacity - 1; i >= 0; --i) free_.push_back(i);
  fields_.clear();
}

int Crowd::add(const Vec3& position, float radius, CrowdMember::Kind kind) {
  if (!grid_ || free_.empty()) return -1;
  const int slot = free_.back();
  free_.pop_back();
  end_ = std::max(end_, static_cast<size_t>(slot) + 1);
  CrowdMember& m = members_[static_cast<size_t>(slot)];
  m = CrowdMember{};
  m.kind = kind;
  m.position = position;
  m.radius = radius;
  m.refreshIn = slot % kRefreshFrames;
  return slot;
}

void Crowd::remove(int slot) {
  CrowdMember& m = member(slot);
  if (m.kind == CrowdMember::Kind::Free) return;
  release(m.field);
  m = CrowdMember{};
  free_.push_back(slot);
}

void Crowd::release(int field) {
  if (field >= 0) --fields_[static_cast<size_t>(field)]->users;
}

size_t Crowd::fieldsInUse() const {
  return static_cast<size_t>(std::count_if(fields_.begin(), fields_.end(), [](const auto& f) { return f->users > 0; }));
}

void Crowd::setTarget(int slot, const Vec3& target) {
  CrowdMember& m = member(slot);
  const bool moved = !m.hasTarget || flatLength(target - m.target) > 1e-4f;
  m.target = target;
  m.targetCell = grid_->cellAt(target);
  m.hasTarget = true;
  auto near = [&](const Field& f) { return flatLength(f.flow.destination() - target) <= kFieldSlack; };
  if (m.field >= 0 && near(*fields_[static_cast<size_t>(m.field)])) {
    if (moved && m.direct) m.steer = target;
    return;
  }
  release(m.field);
  m.field = -1;
  int spare = -1;
  // A field no agent reads any more stays good until the mesh changes: one near enough is taken up.
  for (size_t i = 0; i < fields_.size() && m.field < 0; ++i) {
    if (near(*fields_[i])) m.field = static_cast<int>(i);
    if (fields_[i]->users == 0 && spare < 0) spare = static_cast<int>(i);
  }
  if (m.field < 0) {
    if (spare < 0) {
      spare = static_cast<int>(fields_.size());
      fields_.push_back(std::make_unique<Field>());
    }
    fields_[static_cast<size_t>(spare)]->flow.build(*grid_, target);
    m.field = spare;
  }
  ++fields_[static_cast<size_t>(m.field)]->users;
  m.refreshIn = 0;
  chooseSteer(m);
}

void Crowd::clearTarget(int slot) {
  CrowdMember& m = member(slot);
  release(m.field);
  m.field = -1;
  m.hasTarget = false;
  m.failed = false;
  m.direct = false;
  m.remaining = 0;
}

// Walks straight at a destination in plain sight; else follows the field from the agent's cell up to
// kLookAhead cells and takes the farthest of them it can walk to in a straight line.
void Crowd::chooseSteer(CrowdMember& m) {
  m.refreshIn = m.remaining > kFarWalk ? 2 * kRefreshFrames : kRefreshFrames;
  const FlowField& flow = fields_[static_cast<size_t>(m.field)]->flow;
  int cell = grid_->cellAt(m.position);
  m.choseFrom = cell, m.choseTowards = m.targetCell, m.choseField = m.field;
  if (!flow.reaches(cell)) {
    // Standing at the mesh's edge in a cell whose centre is off it: start from the best neighbour.
    const int x = grid_->cellX(std::max(cell, 0)), z = grid_->cellZ(std::max(cell, 0));
    int best = -1;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        const int c = grid_->cellOf(x + dx, z + dz);
        if (flow.reaches(c) && (best < 0 || flow.distance(c) < flow.distance(best))) best = c;
      }
    if (cell < 0 || best < 0) {
      m.failed = cell != flow.target();
      m.direct = !m.failed;
      m.steer = m.target;
      m.beyond = 0;
      m.remaining = flatLength(m.target - m.position);
      return;
    }
    cell = best;
  }
  m.failed = false;
  int chain[kLookAhead];
  int n = 0;
  for (int c = cell; n < kLookAhead && c != flow.target();) {
    c = flow.next(c);
    if (c < 0) break;
    chain[n++] = c;
  }
  const bool reachesEnd = (n == 0 ? cell : chain[n - 1]) == flow.target();
  const bool inSight = reachesEnd || flatLength(m.target - m.position) < kSightCells * grid_->cellSize();
  if (inSight && grid_->clearLine(m.position, m.target)) {
    m.direct = true;
    m.steer = m.target;
    m.beyond = 0;
    m.remaining = flatLength(m.target - m.position);
    return;
  }
  m.direct = false;
  int pick = n > 0 ? chain[0] : cell;
  for (int k = n; k >= 1; k /= 2) {
    if (grid_->clearLine(m.position, grid_->centre(chain[k - 1]))) {
      pick = chain[k - 1];
      break;
    }
  }
  m.steer = grid_->centre(pick);
  m.beyond = flow.distance(pick) + flatLength(m.target - flow.destination());
  m.remaining = flatLength(m.steer - m.position) + m.beyond;
}

// ---- buckets ---------------------------------------------------------------------------------------

void Crowd::Buckets::build(const std::vector<CrowdMember>& members, const std::vector<int>& slots, const Vec3& lo,
                           const Vec3& hi, float cellSize) {
  cell = cellSize;
  origin = lo;
  nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell)));
  nz = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell)));
  start.assign(static_cast<size_t>(nx) * nz + 1, 0);
  // Counting sort: each member's cell, how many in each, then every member into its cell's range.
  cellOf.resize(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    const Vec3& p = members[static_cast<size_t>(slots[i])].position;
    const int x = std::clamp(static_cast<int>((p.x - origin.x) / cell), 0, nx - 1);
    const int z = std::clamp(static_cast<int>((p.z - origin.z) / cell), 0, nz - 1);
    cellOf[i] = {x, z};
    ++start[static_cast<size_t>(z) * nx + x + 1];
  }
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  items.resize(slots.size());
  fill.assign(start.begin(), start.end() - 1);
  for (size_t i = 0; i < slots.size(); ++i) {
    const CrowdMember& m = members[static_cast<size_t>(slots[i])];
    const auto [x, z] = cellOf[i];
    items[static_cast<size_t>(fill[static_cast<size_t>(z) * nx + x]++)] = {slots[i], x, z, m.position, m.radius};
  }
}

template <class F>
void Crowd::Buckets::near(const Vec3& p, float range, F&& f) const {
  if (items.empty()) return;
  const int x0 = std::clamp(static_cast<int>((p.x - range - origin.x) / cell), 0, nx - 1);
  const int x1 = std::clamp(static_cast<int>((p.x + range - origin.x) / cell), 0, nx - 1);
  const int z0 = std::clamp(static_cast<int>((p.z - range - origin.z) / cell), 0, nz - 1);
  const int z1 = std::clamp(static_cast<int>((p.z + range - origin.z) / cell), 0, nz - 1);
  for (int z = z0; z <= z1; ++z) {
    const size_t row = static_cast<size_t>(z) * nx;
    for (int i = start[row + x0]; i < start[row + x1 + 1]; ++i) f(items[static_cast<size_t>(i)]);
  }
}

// ---- the frame ---------------------------------------------------------------------------------------

namespace {

// Where one more neighbour at distance `d` goes in a list that keeps the nearest `max` in no order:
// the next place while the list fills, then the farthest one's place if it is nearer; -1 for none.
int placeFor(const float* dist, int& count, int max, float d) {
  if (count < max) return count++;
  int worst = 0;
  for (int k = 1; k < max; ++k)
    if (dist[k] > dist[worst]) worst = k;
  return d < dist[worst] ? worst : -1;
}

}  // namespace

void Crowd::findNeighbours() {
  pairs_.clear();
  for (size_t i = 0; i < end_; ++i) neighbours_[i].agentCount = neighbours_[i].obstacleCount = 0;
  // The buckets are at least half as wide as the widest pair's range: a pair in range stands at most
  // two cells apart on each axis. Each item meets those after it in its own row up to two cells on,
  // and those of the next two rows up to two cells either side.
  const Buckets& b = agents_;
  auto meet = [&](const Buckets::Item& p, int from, int to) {
    for (int k = from; k < to; ++k) {
      const Buckets::Item& q = b.items[static_cast<size_t>(k)];
      const float dx = p.position.x - q.position.x, dz = p.position.z - q.position.z;
      const float range = p.radius + q.radius + kSeparationMargin, d2 = dx * dx + dz * dz;
      if (d2 > range * range) continue;
      auto keep = [&](const Buckets::Item& self, const Buckets::Item& other, Vec2 offset) {
        Neighbours& n = neighbours_[static_cast<size_t>(self.slot)];
        if (const int k = placeFor(n.agentDistance, n.agentCount, kMaxNeighbours, d2); k >= 0)
          n.agents[k] = other.slot, n.agentDistance[k] = d2, n.agentOffset[k] = offset, n.agentRange[k] = range;
      };
      keep(p, q, {dx, dz});
      keep(q, p, {-dx, -dz});
      pairs_.push_back({p.slot, q.slot, p.radius + q.radius});
    }
  };
  const int n = static_cast<int>(b.items.size());
  for (int i = 0; i < n; ++i) {
    const Buckets::Item& p = b.items[static_cast<size_t>(i)];
    const int x0 = std::max(p.x - 2, 0), x1 = std::min(p.x + 2, b.nx - 1);
    meet(p, i + 1, b.start[static_cast<size_t>(p.z) * b.nx + x1 + 1]);
    for (int row = p.z + 1; row <= std::min(p.z + 2, b.nz - 1); ++row) {
      const size_t r = static_cast<size_t>(row) * b.nx;
      meet(p, b.start[r + x0], b.start[r + x1 + 1]);
    }
  }
  // Obstacles are few: each looks for the agents round it.
  for (int o : obstacleSlots_) {
    const CrowdMember& ob = members_[static_cast<size_t>(o)];
    b.near(ob.position, kObstacleRange + ob.radius, [&](const Buckets::Item& a) {
      const float d = flatLength(a.position - ob.position) - ob.radius;
      if (d > kObstacleRange) return;
      Neighbours& na = neighbours_[static_cast<size_t>(a.slot)];
      if (const int k = placeFor(na.obstacleDistance, na.obstacleCount, kMaxNeighbours, d); k >= 0)
        na.obstacles[k] = o, na.obstacleDistance[k] = d;
    });
  }
}

Vec3 Crowd::desiredVelocity(const CrowdMember& m, const Neighbours& around, float dt) const {
  Vec3 desired(0.0f);
  if (m.hasTarget && !m.failed && m.maxSpeed > 0) {
    const Vec3 to = flat(m.steer - m.position);
    const float d = flatLength(to);
    if (d > 1e-4f) {
      // Straight at the destination, it slows so as not to step past it.
      const float speed = m.direct ? std::min(m.maxSpeed, d / dt) : m.maxSpeed;
      Vec3 dir = to / d;
      // Obstacles in the way: bend away from each, the more the straighter it lies ahead.
      const float horizon = m.maxSpeed * kObstacleHorizon + m.radius;
      Vec3 bend(0.0f);
      for (int k = 0; k < around.obstacleCount; ++k) {
        const CrowdMember& ob = members_[static_cast<size_t>(around.obstacles[k])];
        const Vec3 w = flat(ob.position - m.position);
        const float along = glm::dot(w, dir);
        const float reach = ob.radius + m.radius + 0.1f;
        if (along <= 0 || along > std::min(horizon, d) + reach) continue;
        Vec3 side = w - dir * along;
        float offset = flatLength(side);
        if (offset >= reach) continue;
        // Head on: pass it on the left.
        side = offset > 1e-4f ? side / offset : Vec3(dir.z, 0, -dir.x);
        bend -= side * ((reach - offset) / reach);
      }
      if (bend != Vec3(0.0f)) dir = glm::normalize(dir + bend * 2.0f);
      desired = dir * speed;
    }
  }
  // Keep apart from the neighbours.
  Vec3 apart(0.0f);
  int count = 0;
  // Every neighbour stands within its range: where both stood when they were found, as now.
  for (int k = 0; k < around.agentCount; ++k) {
    const float d2 = around.agentDistance[k];
    if (d2 < 1e-8f) continue;
    const float d = std::sqrt(d2), range = around.agentRange[k];
    const Vec2& diff = around.agentOffset[k];
    apart += Vec3(diff.x, 0, diff.y) * (kSeparationWeight * (1 - (d / range) * (d / range)) / d);
    ++count;
  }
  if (count > 0) desired += apart / static_cast<float>(count);
  const float speed = flatLength(desired);
  if (speed > m.maxSpeed) desired *= m.maxSpeed / speed;
  return desired;
}

void Crowd::resolveOverlaps() {
  // The passes read where the members stand from a compact copy, written back once at the end; they
  // work on the ground plane only.
  spots_.resize(end_);
  push_.resize(end_);
  for (size_t i = 0; i < end_; ++i) {
    const CrowdMember& m = members_[i];
    // Others' pushes do not bring an agent nearer its destination than it keeps off (nor nearer than
    // it already stood).
    const float least = m.hasTarget && m.keepOff > 0 ? std::min(m.keepOff, flatLength(m.start - m.target)) : 0.0f;
    spots_[i] = {{m.position.x, m.position.z}, m.radius, least, {m.target.x, m.target.z}};
  }
  // Members on top of each other part sideways to the way each walks, each its own side.
  auto aside = [&](int self, int other) {
    const Vec3& v = members_[static_cast<size_t>(self)].velocity;
    Vec2 side = self < other ? Vec2(-v.z, v.x) : Vec2(v.z, -v.x);
    if (glm::length(side) < 1e-4f) side = self < other ? Vec2(1, 0) : Vec2(-1, 0);
    return glm::normalize(side) * 0.01f;
  };
  std::fill(push_.begin(), push_.end(), Vec2(0.0f));
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    // Each pair of agents once: both take half of their overlap.
    for (const Pair& p : pairs_) {
      const Vec2 diff = spots_[static_cast<size_t>(p.a)].at - spots_[static_cast<size_t>(p.b)].at;
      const float d2 = diff.x * diff.x + diff.y * diff.y;
      if (d2 > p.reach * p.reach) continue;
      const float d = std::sqrt(d2);
      if (d < 1e-4f) {
        push_[static_cast<size_t>(p.a)] += aside(p.a, p.b);
        push_[static_cast<size_t>(p.b)] += aside(p.b, p.a);
        continue;
      }
      const float share = (p.reach - d) * 0.5f * kResolveShare / d;
      push_[static_cast<size_t>(p.a)] += diff * share;
      push_[static_cast<size_t>(p.b)] -= diff * share;
    }
    // Then each agent moves by its share, the obstacles' and its destination's (which stand still, so
    // that the order does not matter), and starts the next pass from nothing.
    for (int i : agentSlots_) {
      Spot& s = spots_[static_cast<size_t>(i)];
      Vec2 sum = push_[static_cast<size_t>(i)];
      push_[static_cast<size_t>(i)] = Vec2(0.0f);
      // Obstacles stand still: the agent takes all of the overlap.
      const Neighbours& around = neighbours_[static_cast<size_t>(i)];
      for (int k = 0; k < around.obstacleCount; ++k) {
        const Spot& o = spots_[static_cast<size_t>(around.obstacles[k])];
        const Vec2 diff = s.at - o.at;
        const float reach = s.radius + o.radius, d2 = diff.x * diff.x + diff.y * diff.y;
        if (d2 > reach * reach) continue;
        const float d = std::sqrt(d2);
        sum += d < 1e-4f ? aside(i, around.obstacles[k]) : diff * ((reach - d) * kResolveShare / d);
      }
      if (s.least > 0) {
        const Vec2 away = s.at - s.target;
        const float d = glm::length(away);
        if (d < s.least && d > 1e-4f) sum += away * ((s.least - d) / d);
      }
      const float size = glm::length(sum);
      s.at += size > s.radius ? sum * (s.radius / size) : sum;
    }
  }
  for (int i : agentSlots_) {
    CrowdMember& m = members_[static_cast<size_t>(i)];
    m.position.x = spots_[static_cast<size_t>(i)].at.x;
    m.position.z = spots_[static_cast<size_t>(i)].at.y;
  }
}

// Walls: a move that would end in a cell off the walkable area slides along the side it can, else
// the agent stays. Its own cell and its destination's always count as walkable. A slide may not take
// it nearer its destination than it keeps off either.
void Crowd::keepOnGrid(CrowdMember& m) const {
  const int from = m.startCell;
  const int goal = m.hasTarget ? m.targetCell : -1;
  const float least = m.hasTarget && m.keepOff > 0 ? std::min(m.keepOff, flatLength(m.start - m.target)) - 1e-3f : 0;
  auto allowed = [&](const Vec3& p, int c) {
    if (c < 0 || !(c == from || c == goal || grid_->walkable(c))) return false;
    const float dx = p.x - m.target.x, dz = p.z - m.target.z;
    return least <= 0 || dx * dx + dz * dz >= least * least;
  };
  Vec3 to = m.position;
  const int fromX = grid_->cellX(std::max(from, 0)), fromZ = grid_->cellZ(std::max(from, 0));
  const int toCell = grid_->cellAt(to);
  const bool far = from < 0 || toCell < 0 || std::abs(grid_->cellX(toCell) - fromX) > 1 ||
                   std::abs(grid_->cellZ(toCell) - fromZ) > 1;
  if (far ? grid_->clearLine(m.start, to) && allowed(to, toCell) : allowed(to, toCell)) return;
  const Vec3 alongX(to.x, m.start.y, m.start.z), alongZ(m.start.x, m.start.y, to.z);
  const bool x = !far && allowed(alongX, grid_->cellAt(alongX)), z = !far && allowed(alongZ, grid_->cellAt(alongZ));
  if (x && (!z || std::abs(to.x - m.start.x) >= std::abs(to.z - m.start.z))) {
    to = alongX;
    m.velocity.z = 0;
  } else if (z) {
    to = alongZ;
    m.velocity.x = 0;
  } else {
    to = m.start;
    m.velocity = Vec3(0.0f);
  }
  m.position = to;
}

void Crowd::update(float dt) {
  if (!grid_ || dt <= 0) return;
  float widest = 0;
  agentSlots_.clear();
  obstacleSlots_.clear();
  for (size_t i = 0; i < end_; ++i) {
    if (members_[i].kind == CrowdMember::Kind::Agent) {
      agentSlots_.push_back(static_cast<int>(i));
      widest = std::max(widest, members_[i].radius);
    } else if (members_[i].kind == CrowdMember::Kind::Obstacle) {
      obstacleSlots_.push_back(static_cast<int>(i));
    }
  }
  agents_.build(members_, agentSlots_, grid_->low(), grid_->high(),
                std::max(0.5f, (widest * 2 + kSeparationMargin) / 2));

  for (int i : agentSlots_) {
    CrowdMember& m = members_[static_cast<size_t>(i)];
    m.start = m.position;
    m.startCell = grid_->cellAt(m.start);
    if (!m.hasTarget) continue;
    const bool reached = !m.direct && flatLength(m.steer - m.position) < 0.25f;
    if (--m.refreshIn > 0 && !reached) continue;
    if (!reached && !m.failed && m.startCell == m.choseFrom && m.targetCell == m.choseTowards &&
        m.field == m.choseField) {
      m.refreshIn = m.remaining > kFarWalk ? 2 * kRefreshFrames : kRefreshFrames;
    } else {
      chooseSteer(m);
    }
  }
  // Neighbours and velocities from positions at the start of the frame, then every agent moves.
  neighbours_.resize(end_);
  findNeighbours();
  ++tick_;
  for (int i : agentSlots_) {
    CrowdMember& m = members_[static_cast<size_t>(i)];
    const bool far = m.hasTarget && !m.failed && m.remaining > kFarWalk;
    if (far && m.steered && (tick_ + static_cast<uint32_t>(i)) % 2 != 0) continue;
    m.desired = desiredVelocity(m, neighbours_[static_cast<size_t>(i)], dt);
    m.steered = true;
  }
  for (int i : agentSlots_) {
    CrowdMember& m = members_[static_cast<size_t>(i)];
    // A choice kept from last frame keeps to this frame's speed limit.
    Vec3 want = m.desired;
    const float wanted = flatLength(want);
    if (wanted > m.maxSpeed) want *= m.maxSpeed > 0 ? m.maxSpeed / wanted : 0.0f;
    Vec3 change = want - m.velocity;
    const float most = m.maxAcceleration * dt, size = flatLength(change);
    if (size > most) change *= most / size;
    m.velocity = flat(m.velocity + change);
    if (flatLength(m.velocity) < 1e-4f) m.velocity = Vec3(0.0f);
    m.position += m.velocity * dt;
  }
  resolveOverlaps();
  for (int i : agentSlots_) {
    CrowdMember& m = members_[static_cast<size_t>(i)];
    keepOnGrid(m);
    m.position.y = grid_->heightAt(m.position.x, m.position.z, m.position.y);
    if (m.hasTarget) m.remaining = flatLength(m.steer - m.position) + m.beyond;
  }
}

}  // namespace engine
