#include "engine/nav/nav_world.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/nav/internal/crowd.h"
#include "engine/nav/internal/walk_grid.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_settings.h"

namespace engine {
namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "points are handed to Recast as packed floats");

// The default query filter skips polygons whose flags are 0, so every walkable polygon gets this one.
constexpr unsigned short kWalkableFlag = 1;
// A transform that moved further than this since the agent last placed it was moved from outside.
constexpr float kMovedFromOutside = 1e-3f;

const float* raw(const Vec3& v) { return &v.x; }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// Walkable source triangles bucketed on a horizontal grid. The mesh itself floats up to one voxel
// above the surface it was built from; this gives the exact height of that surface under an agent.
class GroundGrid {
 public:
  void build(std::vector<Vec3> triangles, float cell) {
    triangles_ = std::move(triangles);
    cell_ = cell;
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : triangles_) lo = glm::min(lo, p), hi = glm::max(hi, p);
    origin_ = lo;
    nx_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)));
    nz_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell_)));
    // Two passes over the triangles' cell ranges: count, then fill (compressed rows).
    start_.assign(static_cast<size_t>(nx_) * nz_ + 1, 0);
    forEachCell([&](size_t c, uint32_t) { ++start_[c + 1]; });
    std::partial_sum(start_.begin(), start_.end(), start_.begin());
    items_.resize(start_.back());
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    forEachCell([&](size_t c, uint32_t t) { items_[fill[c]++] = t; });
  }

  void clear() {
    triangles_.clear();
    start_.clear();
    items_.clear();
  }

  // Height of the surface under (x, z) nearest to `estimate` within [low, high].
  bool height(float x, float z, float estimate, float low, float high, float* out) const {
    if (start_.empty()) return false;
    const int cx = static_cast<int>(std::floor((x - origin_.x) / cell_));
    const int cz = static_cast<int>(std::floor((z - origin_.z) / cell_));
    if (cx < 0 || cz < 0 || cx >= nx_ || cz >= nz_) return false;
    const size_t c = static_cast<size_t>(cz) * nx_ + cx;
    bool found = false;
    float best = 0;
    for (uint32_t i = start_[c]; i < start_[c + 1]; ++i) {
      const Vec3* t = &triangles_[items_[i] * 3];
      float y;
      if (!heightOnTriangle(t, x, z, &y) || y < low || y > high) continue;
      if (!found || std::abs(y - estimate) < std::abs(best - estimate)) best = y, found = true;
    }
    if (found) *out = best;
    return found;
  }

 private:
  template <class F>
  void forEachCell(F&& f) const {
    for (uint32_t t = 0; t < triangles_.size() / 3; ++t) {
      const Vec3 &a = triangles_[t * 3], &b = triangles_[t * 3 + 1], &c = triangles_[t * 3 + 2];
      const int x0 = cellX(std::min({a.x, b.x, c.x})), x1 = cellX(std::max({a.x, b.x, c.x}));
      const int z0 = cellZ(std::min({a.z, b.z, c.z})), z1 = cellZ(std::max({a.z, b.z, c.z}));
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) f(static_cast<size_t>(z) * nx_ + x, t);
      }
    }
  }
  int cellX(float x) const { return std::clamp(static_cast<int>((x - origin_.x) / cell_), 0, nx_ - 1); }
  int cellZ(float z) const { return std::clamp(static_cast<int>((z - origin_.z) / cell_), 0, nz_ - 1); }

  static bool heightOnTriangle(const Vec3* t, float x, float z, float* y) {
    const Vec2 a(t[0].x, t[0].z), b(t[1].x, t[1].z), c(t[2].x, t[2].z), p(x, z);
    const Vec2 v0 = b - a, v1 = c - a, v2 = p - a;
    const float d = v0.x * v1.y - v1.x * v0.y;
    if (std::abs(d) < 1e-12f) return false;
    const float u = (v2.x * v1.y - v1.x * v2.y) / d;
    const float v = (v0.x * v2.y - v2.x * v0.y) / d;
    constexpr float kEdge = -1e-4f;
    if (u < kEdge || v < kEdge || u + v > 1 - kEdge) return false;
    *y = t[0].y + u * (t[1].y - t[0].y) + v * (t[2].y - t[0].y);
    return true;
  }

  std::vector<Vec3> triangles_;
  std::vector<uint32_t> start_, items_;
  Vec3 origin_{0.0f};
  float cell_ = 4;
  int nx_ = 1, nz_ = 1;
};

template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

}  // namespace

struct NavWorld::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  GroundGrid ground;
  WalkGrid walk;
  Crowd crowd;
  int polygons = 0;
  float cellHeight = 0.2f;
  bool reportedFull = false;  // the crowd-full error is logged once per mesh
  // The last point looked up on the mesh: a horde sends every agent to the same point each frame.
  mutable bool remembered = false, rememberedFound = false;
  mutable Vec3 rememberedPoint{0.0f}, rememberedResult{0.0f};

  ~Impl() { release(); }
  void release() {
    crowd.reset(nullptr, 0);
    walk.clear();
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr, mesh = nullptr;
    polygons = 0;
    reportedFull = false;
    remembered = false;
    ground.clear();
  }

  // The point of the mesh nearest `p` within the query box, checked: the search tests polygon bounds,
  // so the point it returns may lie outside the box.
  bool nearest(const Vec3& p, dtPolyRef* ref, Vec3* out) const {
    if (!query) return false;
    const Vec3& ext = navSettings().queryExtents;
    float pt[3];
    *ref = 0;
    if (dtStatusFailed(query->findNearestPoly(raw(p), raw(ext), &filter, ref, pt)) || !*ref) return false;
    const Vec3 d = glm::abs(vec(pt) - p);
    if (d.x > ext.x || d.y > ext.y || d.z > ext.z) return false;
    *out = vec(pt);
    return true;
  }
  bool nearest(const Vec3& p, Vec3* out) const {
    if (!remembered || p != rememberedPoint) {
      dtPolyRef ref;
      rememberedFound = nearest(p, &ref, &rememberedResult);
      rememberedPoint = p;
      remembered = true;
    }
    if (rememberedFound) *out = rememberedResult;
    return rememberedFound;
  }
};

NavWorld::NavWorld(Runtime& rt) : impl_(std::make_unique<Impl>()) {
  rt.addPhaseCallback(Phase::Systems, [this] { update(); });
}

NavWorld::~NavWorld() {
  for (NavAgent* a : agents_) a->world_ = nullptr, a->slot_ = -1;
  for (NavObstacle* o : obstacles_) o->world_ = nullptr, o->slot_ = -1;
}

bool NavWorld::hasMesh() const { return impl_->mesh != nullptr; }
int NavWorld::polygonCount() const { return impl_->polygons; }

size_t NavWorld::wayCount() const { return impl_->crowd.fieldsInUse(); }

bool NavWorld::samplePosition(const Vec3& point, Vec3* onMesh) const {
  dtPolyRef ref;
  return impl_->nearest(point, &ref, onMesh);
}

void NavWorld::clear() {
  for (NavAgent* a : agents_) a->slot_ = -1, a->hasPath_ = false, a->velocity_ = Vec3(0.0f);
  for (NavObstacle* o : obstacles_) o->slot_ = -1;
  impl_->release();
}

bool NavWorld::build(const NavGeometry& geometry) {
  clear();
  if (geometry.empty()) {
    log::error("navigation mesh: there is no geometry to build it from");
    return false;
  }
  const NavSettings& s = navSettings();
  const float* verts = raw(geometry.points[0]);
  const int nverts = static_cast<int>(geometry.points.size());
  const int ntris = nverts / 3;
  std::vector<int> tris(static_cast<size_t>(ntris) * 3);
  std::iota(tris.begin(), tris.end(), 0);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  auto fail = [](const char* step) {
    log::error(std::string("navigation mesh: ") + step + " failed");
    return false;
  };
  rcContext ctx(false);
  RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return fail("the voxel grid");
  }
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) {
    return fail("rasterising the geometry");
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return fail("the walkable spans");
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("keeping clear of walls");
  // Floor shut inside a solid is out of reach; only surfaces near a solid's top stay walkable.
  for (const NavGeometry::Solid& solid : geometry.solids) {
    std::vector<float> outline;
    for (const Vec3& p : solid.footprint) outline.insert(outline.end(), {p.x, p.y, p.z});
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(solid.footprint.size()), solid.bottom - cfg.ch,
                         solid.top - cfg.ch * 2, RC_NULL_AREA, *chf);
  }
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("the regions");

  RecastPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    return fail("the contours");
  }
  RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("the polygons");
  RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    return fail("the detail heights");
  }
  chf.reset();
  cset.reset();
  if (pmesh->npolys == 0) {
    log::error("navigation mesh: the geometry has no walkable surface");
    return false;
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkableFlag;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return fail("packing the mesh (too many vertices?)");

  Impl& m = *impl_;
  m.mesh = dtAllocNavMesh();
  if (!m.mesh || dtStatusFailed(m.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    m.release();
    return fail("loading the mesh");
  }
  m.query = dtAllocNavMeshQuery();
  if (!m.query || dtStatusFailed(m.query->init(m.mesh, 2048))) {
    m.release();
    return fail("the path finder");
  }
  // The crowd steers on cells as wide as the agent the mesh is kept clear for.
  m.walk.build(*m.mesh, *m.query, std::clamp(s.agentRadius, 0.25f, 1.0f));
  m.crowd.reset(&m.walk, s.maxAgents);
  m.polygons = pmesh->npolys;
  m.cellHeight = cfg.ch;

  std::vector<Vec3> walkable;
  for (int t = 0; t < ntris; ++t) {
    if (areas[t] != RC_WALKABLE_AREA) continue;
    walkable.insert(walkable.end(), geometry.points.begin() + t * 3, geometry.points.begin() + t * 3 + 3);
  }
  m.ground.build(std::move(walkable), 4.0f);

  for (NavAgent* a : agents_) place(*a, a->transform().position());
  return true;
}

// ---- agents ----------------------------------------------------------------------------------------

void NavWorld::add(NavAgent& agent) {
  agent.world_ = this;
  agent.listIndex_ = agents_.size();
  agents_.push_back(&agent);
  // The obstacles on its object stand aside while it takes part.
  agent.obstacles_.clear();
  for (const auto& c : agent.object().components())
    if (auto* o = dynamic_cast<NavObstacle*>(c.get())) {
      ++o->ownAgents_;
      agent.obstacles_.emplace_back(o);
    }
  place(agent, agent.transform().position());
}

void NavWorld::remove(NavAgent& agent) {
  unplace(agent);
  agents_[agent.listIndex_] = agents_.back();
  agents_[agent.listIndex_]->listIndex_ = agent.listIndex_;
  agents_.pop_back();
  agent.world_ = nullptr;
  // Its object may be mid-teardown: only obstacles still alive are told.
  for (const Ref<NavObstacle>& o : agent.obstacles_)
    if (NavObstacle* obstacle = o.get()) --obstacle->ownAgents_;
  agent.obstacles_.clear();
}

bool NavWorld::place(NavAgent& agent, const Vec3& position) {
  unplace(agent);
  dtPolyRef ref;
  Vec3 onMesh;
  if (!impl_->mesh || !impl_->nearest(position, &ref, &onMesh)) return false;
  const int slot = impl_->crowd.add(onMesh, agent.radius, CrowdMember::Kind::Agent);
  if (slot < 0) {
    reportFull();
    return false;
  }
  agent.slot_ = slot;
  const Vec3 ground(onMesh.x, groundHeight(onMesh), onMesh.z);
  agent.transform().setPosition(ground);
  agent.written_ = ground;
  return true;
}

void NavWorld::unplace(NavAgent& agent) {
  if (agent.slot_ >= 0 && impl_->mesh) impl_->crowd.remove(agent.slot_);
  agent.slot_ = -1;
  agent.hasPath_ = false;
  agent.velocity_ = Vec3(0.0f);
  agent.remaining_ = 0;
}

void NavWorld::reportFull() {
  if (impl_->reportedFull) return;
  impl_->reportedFull = true;
  log::error("navigation: the crowd is full (navSettings().maxAgents)");
}

bool NavWorld::requestDestination(NavAgent& agent, const Vec3& target) {
  Vec3 onMesh;
  if (agent.slot_ < 0 || !impl_->nearest(target, &onMesh)) return false;
  Crowd& crowd = impl_->crowd;
  // The game asks every frame; a destination that stays put needs nothing new.
  if (!(agent.hasPath_ && glm::distance(agent.destination_, onMesh) < 1e-4f)) crowd.setTarget(agent.slot_, onMesh);
  if (!agent.hasPath_) agent.remaining_ = crowd.member(agent.slot_).remaining;
  agent.destination_ = onMesh;
  agent.hasPath_ = true;
  return true;
}

void NavWorld::resetPath(NavAgent& agent) {
  if (agent.slot_ >= 0) impl_->crowd.clearTarget(agent.slot_);
  agent.hasPath_ = false;
  agent.remaining_ = 0;
}

bool NavWorld::pathFailed(const NavAgent& agent) const {
  return agent.slot_ >= 0 && impl_->crowd.member(agent.slot_).failed;
}

float NavWorld::groundHeight(const Vec3& onMesh) const {
  const float ch = impl_->cellHeight;
  float y;
  // The mesh lies between the surface and one voxel above it (more on slopes, where the detail
  // heights are approximate).
  if (impl_->ground.height(onMesh.x, onMesh.z, onMesh.y - ch * 0.5f, onMesh.y - ch * 2 - 0.05f, onMesh.y + ch, &y)) {
    return y;
  }
  return onMesh.y;
}

// ---- obstacles ---------------------------------------------------------------------------------------

void NavWorld::add(NavObstacle& obstacle) {
  obstacle.world_ = this;
  obstacle.listIndex_ = obstacles_.size();
  obstacles_.push_back(&obstacle);
  obstacle.ownAgents_ = 0;
  for (const auto& c : obstacle.object().components())
    if (auto* a = dynamic_cast<NavAgent*>(c.get()); a && a->world_ == this) {
      ++obstacle.ownAgents_;
      const bool known = std::any_of(a->obstacles_.begin(), a->obstacles_.end(),
                                     [&](const Ref<NavObstacle>& o) { return o.get() == &obstacle; });
      if (!known) a->obstacles_.emplace_back(&obstacle);
    }
}

void NavWorld::remove(NavObstacle& obstacle) {
  if (obstacle.slot_ >= 0 && impl_->mesh) impl_->crowd.remove(obstacle.slot_);
  obstacle.slot_ = -1;
  obstacles_[obstacle.listIndex_] = obstacles_.back();
  obstacles_[obstacle.listIndex_]->listIndex_ = obstacle.listIndex_;
  obstacles_.pop_back();
  obstacle.world_ = nullptr;
}

void NavWorld::syncObstacle(NavObstacle& o) {
  Crowd& crowd = impl_->crowd;
  const bool wanted = o.ownAgents_ == 0;
  if (!wanted && o.slot_ < 0) return;
  const Vec3 position = o.transform().position();
  if (wanted && (o.slot_ < 0 || glm::distance(position, o.source_) > kMovedFromOutside)) {
    dtPolyRef ref;
    Vec3 onMesh;
    if (!impl_->nearest(position, &ref, &onMesh)) {
      if (o.slot_ >= 0) crowd.remove(o.slot_);
      o.slot_ = -1;
      return;
    }
    if (o.slot_ < 0) {
      // A still crowd member that agents steer round and that never moves.
      o.slot_ = crowd.add(onMesh, o.radius, CrowdMember::Kind::Obstacle);
      if (o.slot_ < 0) {
        reportFull();
        return;
      }
    }
    o.placed_ = onMesh;
    o.source_ = position;
  } else if (!wanted) {
    if (o.slot_ >= 0) crowd.remove(o.slot_);
    o.slot_ = -1;
    return;
  }
  CrowdMember& member = crowd.member(o.slot_);
  member.position = o.placed_;
  member.radius = o.radius;
}

// ---- the frame -----------------------------------------------------------------------------------------

void NavWorld::update() {
  if (!impl_->mesh) return;
  const float dt = deltaTime();
  for (NavAgent* a : agents_) {
    if (a->slot_ < 0 || glm::distance(a->transform().position(), a->written_) > kMovedFromOutside) {
      place(*a, a->transform().position());
    }
    if (a->slot_ >= 0) pushAgent(*a);
  }
  for (NavObstacle* o : obstacles_) syncObstacle(*o);
  if (dt <= 0) return;
  impl_->crowd.update(dt);
  for (NavAgent* a : agents_) {
    if (a->slot_ >= 0) pullAgent(*a, dt);
  }
}

void NavWorld::pushAgent(NavAgent& a) {
  CrowdMember& m = impl_->crowd.member(a.slot_);
  m.radius = a.radius;
  m.maxAcceleration = std::max(a.acceleration, 0.0f);
  m.keepOff = a.hasPath_ ? std::max(a.stoppingDistance, 0.0f) : 0.0f;
  // Brake so as to come to rest at the stopping distance: v^2 = 2 a d.
  float speed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
  if (a.hasPath_) {
    const float left = std::max(a.remaining_ - a.stoppingDistance, 0.0f);
    speed = std::min(speed, std::sqrt(2 * m.maxAcceleration * left));
  }
  m.maxSpeed = speed;
}

void NavWorld::pullAgent(NavAgent& a, float dt) {
  const CrowdMember& m = impl_->crowd.member(a.slot_);
  const Vec3 onMesh = m.position;
  a.velocity_ = m.velocity;
  if (a.hasPath_ && m.failed) a.hasPath_ = false;
  if (a.hasPath_) a.remaining_ = m.remaining;
  Transform& t = a.transform();
  const Quat facing = t.rotation();  // read before the move makes the pose stale
  const Vec3 ground(onMesh.x, groundHeight(onMesh), onMesh.z);
  t.setPosition(ground);
  a.written_ = ground;
  const Vec3 heading(a.velocity_.x, 0, a.velocity_.z);
  if (glm::length(heading) > 0.1f) {
    t.setRotation(rotateTowards(facing, lookRotation(glm::normalize(heading)), a.angularSpeed * dt));
  }
}

}  // namespace engine
