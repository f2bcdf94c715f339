#include "engine/nav/nav_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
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
// Cosine of the largest turn of its heading an agent that faces the way it walks does not follow.
constexpr float kSameHeading = 0.99996f;

// The rotation that turns the forward axis (+z) to a flat unit direction: about the up axis by the
// direction's heading, from the half-angle formulas (no trigonometry).
Quat headingRotation(const Vec3& dir) {
  const float c = std::clamp(dir.z, -1.0f, 1.0f);
  const float half = std::sqrt((1 - c) * 0.5f);
  return {std::sqrt((1 + c) * 0.5f), 0, dir.x < 0 ? -half : half, 0};
}

const float* raw(const Vec3& v) { return &v.x; }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Walkable source triangles bucketed on a horizontal grid. The mesh itself floats up to one voxel
// above the surface it was built from; this gives the exact height of that surface under an agent.
class GroundGrid {
 public:
  void build(const std::vector<Vec3>& triangles, float cell) {
    cell_ = cell;
    triangles_.clear();
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : triangles) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Each triangle kept as what the height lookup needs, its area's reciprocal worked out once;
    // triangles seen edge on hold no ground.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const Vec3 &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
      const Vec2 v0(b.x - a.x, b.z - a.z), v1(c.x - a.x, c.z - a.z);
      const float d = v0.x * v1.y - v1.x * v0.y;
      if (std::abs(d) < 1e-12f) continue;
      triangles_.push_back({{a.x, a.z},
                            v0 / d,
                            v1 / d,
                            a.y,
                            b.y - a.y,
                            c.y - a.y,
                            {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z})},
                            {std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})}});
    }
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
    const float fx = (x - origin_.x) / cell_, fz = (z - origin_.z) / cell_;
    if (!(fx >= 0 && fz >= 0 && fx < static_cast<float>(nx_) && fz < static_cast<float>(nz_))) return false;
    const size_t c = static_cast<size_t>(static_cast<int>(fz)) * nx_ + static_cast<size_t>(static_cast<int>(fx));
    bool found = false;
    float best = 0;
    for (uint32_t i = start_[c]; i < start_[c + 1]; ++i) {
      float y;
      if (!triangles_[items_[i]].heightAt(x, z, &y) || y < low || y > high) continue;
      if (!found || std::abs(y - estimate) < std::abs(best - estimate)) best = y, found = true;
    }
    if (found) *out = best;
    return found;
  }

 private:
  struct Triangle {
    Vec2 a;       // first corner, seen from above
    Vec2 e0, e1;  // edges from it, each over the doubled signed area
    float y, dy0, dy1;
    Vec2 lo, hi;  // bounds, seen from above
    bool heightAt(float x, float z, float* out) const {
      const Vec2 p(x - a.x, z - a.y);
      const float u = p.x * e1.y - e1.x * p.y;
      const float v = e0.x * p.y - p.x * e0.y;
      constexpr float kEdge = -1e-4f;
      if (u < kEdge || v < kEdge || u + v > 1 - kEdge) return false;
      *out = y + u * dy0 + v * dy1;
      return true;
    }
  };

  template <class F>
  void forEachCell(F&& f) const {
    for (uint32_t t = 0; t < triangles_.size(); ++t) {
      const Triangle& tri = triangles_[t];
      const int x0 = cellX(tri.lo.x), x1 = cellX(tri.hi.x);
      const int z0 = cellZ(tri.lo.y), z1 = cellZ(tri.hi.y);
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) f(static_cast<size_t>(z) * nx_ + x, t);
      }
    }
  }
  int cellX(float x) const { return std::clamp(static_cast<int>((x - origin_.x) / cell_), 0, nx_ - 1); }
  int cellZ(float z) const { return std::clamp(static_cast<int>((z - origin_.z) / cell_), 0, nz_ - 1); }

  std::vector<Triangle> triangles_;
  std::vector<uint32_t> start_, items_;
  Vec3 origin_{0.0f};
  float cell_ = 4;
  int nx_ = 1, nz_ = 1;
};

// How fast an agent may walk this frame: braking so as to come to rest at its stopping distance,
// v^2 = 2 a d.
float brakingSpeed(const NavAgent& a, float acceleration, bool hasPath, float remaining) {
  float speed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
  if (hasPath) {
    const float left = std::max(remaining - a.stoppingDistance, 0.0f);
    speed = std::min(speed, std::sqrt(2 * acceleration * left));
  }
  return speed;
}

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
  dtCrowd* crowd = nullptr;  // each agent on a path of its own, steering with full avoidance
  dtQueryFilter filter;
  GroundGrid ground;
  // A horde: more agents than navSettings().hordeAgents move together over the walk grid instead.
  WalkGrid walk;
  Crowd horde;
  bool hordeMode = false;
  int polygons = 0;
  float cellHeight = 0.2f;
  bool reportedFull = false;  // the crowd-full error is logged once per mesh
  // The last point looked up on the mesh: a horde sends every agent to the same point each frame.
  mutable bool remembered = false, rememberedFound = false;
  mutable Vec3 rememberedPoint{0.0f}, rememberedResult{0.0f};
  mutable dtPolyRef rememberedRef = 0;

  ~Impl() { release(); }
  void release() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr, query = nullptr, mesh = nullptr;
    horde.reset(nullptr, 0);
    walk.clear();
    hordeMode = false;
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
  // The same, remembering the last answer.
  bool nearestRemembered(const Vec3& p, dtPolyRef* ref, Vec3* out) const {
    if (!remembered || p != rememberedPoint) {
      rememberedFound = nearest(p, &rememberedRef, &rememberedResult);
      rememberedPoint = p;
      remembered = true;
    }
    *ref = rememberedRef;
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

size_t NavWorld::wayCount() const { return impl_->hordeMode ? impl_->horde.fieldsInUse() : 0; }
bool NavWorld::hordeMode() const { return impl_->hordeMode; }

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
  if (const auto problems = navSettingsProblems(s); !problems.empty()) {
    log::error("navigation mesh: navSettings()." + problems.front().setting + ": " + problems.front().message);
    return false;
  }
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
  // The voxel grid covers the geometry's bounds; one that would not fit in memory is refused (a level
  // far larger than the cell size, or a collider of absurd size).
  constexpr double kMaxCells = 4096.0 * 4096.0;
  const double cellsX = (double{cfg.bmax[0]} - cfg.bmin[0]) / cfg.cs + 1,
               cellsZ = (double{cfg.bmax[2]} - cfg.bmin[2]) / cfg.cs + 1;
  if (!(cellsX * cellsZ <= kMaxCells) || !std::isfinite(cfg.bmin[1]) || !std::isfinite(cfg.bmax[1])) {
    log::error("navigation mesh: the geometry spans " + std::to_string(cfg.bmax[0] - cfg.bmin[0]) + " x " +
               std::to_string(cfg.bmax[2] - cfg.bmin[2]) +
               " m, more voxels than the build can hold at a cell size of " + std::to_string(cfg.cs));
    return false;
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Recast writes past a grid without a whole cell.
  if (cfg.width < 1 || cfg.height < 1) {
    log::error("navigation mesh: the geometry is smaller than one cell of " + std::to_string(cfg.cs) +
               " m; lower navigation.cellSize");
    return false;
  }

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
  m.crowd = dtAllocCrowd();
  if (!m.query || dtStatusFailed(m.query->init(m.mesh, 2048)) || !m.crowd ||
      !m.crowd->init(s.maxAgents, s.maxAgentRadius, m.mesh)) {
    m.release();
    return fail("the path finder");
  }
  // A horde steers on cells as wide as the agent the mesh is kept clear for.
  m.walk.build(*m.mesh, *m.query, std::clamp(s.agentRadius, 0.25f, 1.0f));
  m.horde.reset(&m.walk, s.maxAgents);
  m.polygons = pmesh->npolys;
  m.cellHeight = cfg.ch;

  std::vector<Vec3> walkable;
  for (int t = 0; t < ntris; ++t) {
    if (areas[t] != RC_WALKABLE_AREA) continue;
    walkable.insert(walkable.end(), geometry.points.begin() + t * 3, geometry.points.begin() + t * 3 + 3);
  }
  m.ground.build(walkable, 2.0f);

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
  if (impl_->crowd) chooseMode();
  if (agent.slot_ < 0) place(agent, agent.transform().position());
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
  if (!impl_->crowd || !impl_->nearest(position, &ref, &onMesh)) return false;
  const int slot =
      impl_->hordeMode ? impl_->horde.add(onMesh, agent.radius, CrowdMember::Kind::Agent) : addToCrowd(agent, onMesh);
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

int NavWorld::addToCrowd(const NavAgent& agent, const Vec3& onMesh) {
  dtCrowdAgentParams params{};
  params.radius = agent.radius;
  params.height = agent.height;
  params.maxAcceleration = agent.acceleration;
  params.maxSpeed = agent.speed;
  params.collisionQueryRange = agent.radius * 12 + navSettings().maxAgentRadius;
  params.pathOptimizationRange = agent.radius * 30;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.separationWeight = 2;
  return impl_->crowd->addAgent(raw(onMesh), &params);
}

void NavWorld::leaveCrowd(int& slot) {
  if (slot >= 0 && impl_->crowd) {
    if (impl_->hordeMode) {
      impl_->horde.remove(slot);
    } else {
      impl_->crowd->removeAgent(slot);
    }
  }
  slot = -1;
}

void NavWorld::unplace(NavAgent& agent) {
  leaveCrowd(agent.slot_);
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
  dtPolyRef ref;
  Vec3 onMesh;
  if (agent.slot_ < 0 || !impl_->nearestRemembered(target, &ref, &onMesh)) return false;
  if (impl_->hordeMode) {
    Crowd& horde = impl_->horde;
    // The game asks every frame; a destination that stays put needs nothing new.
    if (!(agent.hasPath_ && glm::distance(agent.destination_, onMesh) < 1e-4f)) horde.setTarget(agent.slot_, onMesh);
    if (!agent.hasPath_) agent.remaining_ = horde.member(agent.slot_).remaining;
    agent.destination_ = onMesh;
    agent.hasPath_ = true;
    return true;
  }
  dtCrowd& crowd = *impl_->crowd;
  dtCrowdAgent* ag = crowd.getEditableAgent(agent.slot_);
  // The game asks every frame; a destination that stays put needs nothing new.
  if (agent.hasPath_ && ag->targetState != DT_CROWDAGENT_TARGET_FAILED && ag->targetRef == ref &&
      glm::distance(agent.destination_, onMesh) < 1e-4f) {
    return true;
  }
  bool requested = false;
  switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_VALID: {
      // A chased target mostly moves a little: slide the end of the path instead of planning anew.
      if (ag->corridor.moveTargetPosition(raw(onMesh), impl_->query, &impl_->filter) &&
          horizontalDistance(vec(ag->corridor.getTarget()), onMesh) < 0.01f) {
        ag->targetRef = ag->corridor.getLastPoly();
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        requested = true;
      }
      break;
    }
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      // Not yet searched: the search will start from the newest target.
      ag->targetRef = ref;
      dtVcopy(ag->targetPos, raw(onMesh));
      requested = true;
      break;
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      // Being searched towards this polygon: only the end point changes.
      if (ag->targetRef == ref) {
        dtVcopy(ag->targetPos, raw(onMesh));
        requested = true;
      }
      break;
    default:
      break;
  }
  if (!requested && !crowd.requestMoveTarget(agent.slot_, ref, raw(onMesh))) return false;
  if (!agent.hasPath_) agent.remaining_ = glm::distance(vec(ag->npos), onMesh);
  agent.destination_ = onMesh;
  agent.hasPath_ = true;
  return true;
}

void NavWorld::resetPath(NavAgent& agent) {
  if (agent.slot_ >= 0) {
    if (impl_->hordeMode) {
      impl_->horde.clearTarget(agent.slot_);
    } else {
      impl_->crowd->resetMoveTarget(agent.slot_);
    }
  }
  agent.hasPath_ = false;
  agent.remaining_ = 0;
}

bool NavWorld::pathFailed(const NavAgent& agent) const {
  if (agent.slot_ < 0) return false;
  if (impl_->hordeMode) return impl_->horde.member(agent.slot_).failed;
  return impl_->crowd->getAgent(agent.slot_)->targetState == DT_CROWDAGENT_TARGET_FAILED;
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
  leaveCrowd(obstacle.slot_);
  obstacles_[obstacle.listIndex_] = obstacles_.back();
  obstacles_[obstacle.listIndex_]->listIndex_ = obstacle.listIndex_;
  obstacles_.pop_back();
  obstacle.world_ = nullptr;
}

void NavWorld::syncObstacle(NavObstacle& o) {
  // An obstacle whose own object's agent takes part stands aside.
  if (o.ownAgents_ > 0) {
    leaveCrowd(o.slot_);
    return;
  }
  const Vec3 position = o.transform().position();
  const bool horde = impl_->hordeMode;
  if (o.slot_ < 0 || glm::distance(position, o.source_) > kMovedFromOutside) {
    dtPolyRef ref;
    Vec3 onMesh;
    if (!impl_->nearest(position, &ref, &onMesh)) {
      leaveCrowd(o.slot_);
      return;
    }
    if (o.slot_ < 0) {
      // A still crowd member that others avoid and that never steers itself.
      if (horde) {
        o.slot_ = impl_->horde.add(onMesh, o.radius, CrowdMember::Kind::Obstacle);
      } else {
        dtCrowdAgentParams params{};
        params.radius = o.radius;
        params.height = o.height;
        params.collisionQueryRange = o.radius * 2;
        params.pathOptimizationRange = o.radius * 2;
        o.slot_ = impl_->crowd->addAgent(raw(onMesh), &params);
      }
      if (o.slot_ < 0) {
        reportFull();
        return;
      }
    } else if (!horde) {
      impl_->crowd->getEditableAgent(o.slot_)->corridor.reset(ref, raw(onMesh));
    }
    o.placed_ = onMesh;
    o.source_ = position;
  }
  if (horde) {
    CrowdMember& member = impl_->horde.member(o.slot_);
    member.position = o.placed_;
    member.radius = o.radius;
    return;
  }
  // Agents that run into the obstacle push it; it goes back to where it stands.
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(o.slot_);
  dtVcopy(ag->npos, raw(o.placed_));
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  ag->params.radius = o.radius;
  ag->params.height = o.height;
}

// ---- the frame -----------------------------------------------------------------------------------------

// A crowd that grows past navSettings().hordeAgents moves as a horde, and back below half of that as
// agents of their own. Every agent and obstacle moves over where it stands, keeping its destination.
void NavWorld::chooseMode() {
  const int limit = navSettings().hordeAgents;
  const int count = static_cast<int>(agents_.size());
  const bool horde = impl_->hordeMode ? count > limit / 2 : count > limit;
  if (horde == impl_->hordeMode) return;
  struct Going {
    NavAgent* agent;
    bool hadPath;
    Vec3 velocity;
  };
  std::vector<Going> going;
  for (NavAgent* a : agents_) {
    going.push_back({a, a->hasPath_ && a->slot_ >= 0, a->velocity_});
    unplace(*a);
  }
  for (NavObstacle* o : obstacles_) leaveCrowd(o->slot_);
  impl_->hordeMode = horde;
  for (const Going& g : going) {
    if (!place(*g.agent, g.agent->transform().position())) continue;
    if (g.hadPath) requestDestination(*g.agent, g.agent->destination_);
    g.agent->velocity_ = g.velocity;
    if (horde) {
      impl_->horde.member(g.agent->slot_).velocity = g.velocity;
    } else {
      dtVcopy(impl_->crowd->getEditableAgent(g.agent->slot_)->vel, raw(g.velocity));
    }
  }
}

void NavWorld::update() {
  if (!impl_->crowd) return;
  const float dt = deltaTime();
  chooseMode();
  for (NavAgent* a : agents_) {
    if (a->slot_ < 0 || glm::distance(a->transform().position(), a->written_) > kMovedFromOutside) {
      place(*a, a->transform().position());
    }
    if (a->slot_ >= 0) pushAgent(*a);
  }
  for (NavObstacle* o : obstacles_) syncObstacle(*o);
  if (dt <= 0) return;
  if (impl_->hordeMode) {
    impl_->horde.update(dt);
  } else {
    impl_->crowd->update(dt, nullptr);
  }
  for (NavAgent* a : agents_) {
    if (a->slot_ >= 0) pullAgent(*a, dt);
  }
}

void NavWorld::pushAgent(NavAgent& a) {
  const float acceleration = std::max(a.acceleration, 0.0f);
  if (impl_->hordeMode) {
    CrowdMember& m = impl_->horde.member(a.slot_);
    m.radius = a.radius;
    m.maxAcceleration = acceleration;
    m.keepOff = a.hasPath_ ? std::max(a.stoppingDistance, 0.0f) : 0.0f;
    m.maxSpeed = brakingSpeed(a, acceleration, a.hasPath_, a.remaining_);
    return;
  }
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.slot_);
  dtCrowdAgentParams& p = ag->params;
  p.radius = a.radius;
  p.height = a.height;
  p.maxAcceleration = acceleration;
  p.collisionQueryRange = a.radius * 12 + navSettings().maxAgentRadius;
  p.pathOptimizationRange = a.radius * 30;
  p.maxSpeed = brakingSpeed(a, acceleration, a.hasPath_, a.remaining_);
}

void NavWorld::pullAgent(NavAgent& a, float dt) {
  Vec3 onMesh;
  if (impl_->hordeMode) {
    const CrowdMember& m = impl_->horde.member(a.slot_);
    onMesh = m.position;
    a.velocity_ = m.velocity;
    if (a.hasPath_ && m.failed) a.hasPath_ = false;
    if (a.hasPath_) a.remaining_ = m.remaining;
  } else {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot_);
    onMesh = vec(ag->npos);
    a.velocity_ = vec(ag->vel);
    if (a.hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) a.hasPath_ = false;
    if (a.hasPath_) {
      // Along the next corners of the path; past the last one known, straight to the destination.
      float left = 0;
      Vec3 from = onMesh;
      for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 corner = vec(&ag->cornerVerts[i * 3]);
        left += glm::distance(from, corner);
        from = corner;
      }
      const bool reachesEnd = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
      if (!reachesEnd) left += glm::distance(from, a.destination_);
      a.remaining_ = left;
    }
  }
  Transform& t = a.transform();
  const Quat facing = t.rotation();  // read before the move makes the pose stale
  const Vec3 ground(onMesh.x, groundHeight(onMesh), onMesh.z);
  t.setPosition(ground);
  a.written_ = ground;
  const Vec3 heading(a.velocity_.x, 0, a.velocity_.z);
  const float speed = glm::length(heading);
  if (speed <= 0.1f) return;
  const Vec3 dir = heading / speed;
  // Still facing the way it walks, within half a degree, as it last turned itself: the rotation stays.
  if (glm::dot(dir, a.faced_) >= kSameHeading && facing == a.facedRotation_) return;
  const Quat goal = headingRotation(dir);
  const float most = a.angularSpeed * dt;
  // Turns by at most `most` degrees this frame; the angle is measured once.
  const float angle = angleDegrees(facing, goal);
  const bool reaches = angle <= most;
  t.setRotation(reaches ? goal : slerp(facing, goal, most / angle));
  a.faced_ = reaches ? dir : Vec3(0.0f);
  a.facedRotation_ = t.rotation();
}

}  // namespace engine
