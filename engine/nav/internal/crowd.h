#pragma once
// The crowd that moves every navigation agent of a runtime across its walk grid. Each frame an agent
// heads for a point ahead on the way to its destination (read from the flow field it shares with every
// agent going there), steers round obstacles, keeps apart from its neighbours and slows to arrive; then
// overlaps between agents and with obstacles are pushed apart, and walls stop what would leave the
// walkable area. Obstacles stand still and are never pushed.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/nav/internal/flow_field.h"
#include "engine/nav/internal/walk_grid.h"

namespace engine {

struct CrowdMember {
  enum class Kind : uint8_t { Free, Agent, Obstacle };
  Kind kind = Kind::Free;
  Vec3 position{0.0f};  // on the mesh
  Vec3 velocity{0.0f};
  float radius = 0.5f;
  float maxSpeed = 0;         // this frame's, braking included
  float maxAcceleration = 0;  // units per second squared
  float keepOff = 0;          // how close others' pushes may bring it to its destination

  // The way, for agents.
  bool hasTarget = false;
  bool failed = false;  // no way leads from where it stands to its destination
  Vec3 target{0.0f};
  float remaining = 0;  // walking distance left to the destination

 private:
  friend class Crowd;
  int field = -1;       // the flow field it reads
  bool direct = false;  // the destination is in plain sight
  Vec3 steer{0.0f};     // the point it walks to
  float beyond = 0;     // walking distance from `steer` on to the destination
  int refreshIn = 0;    // frames until `steer` is chosen again
  // What the last choice of `steer` was made from: the agent's cell, its destination's and the field.
  int choseFrom = -1, choseTowards = -1, choseField = -1;
  Vec3 start{0.0f};      // position at the start of the update
  int startCell = -1;    // the walk grid's cell there
  int targetCell = -1;   // the walk grid's cell at `target`
  Vec3 desired{0.0f};    // the velocity it last chose
  bool steered = false;  // `desired` has been chosen since it joined
};

class Crowd {
 public:
  Crowd();
  ~Crowd();

  // Drops every member and field and works on `grid` (null: nothing moves) with room for `capacity`
  // agents and obstacles together.
  void reset(const WalkGrid* grid, int capacity);
  // A new member at `position`; -1 when the crowd is full.
  int add(const Vec3& position, float radius, CrowdMember::Kind kind);
  void remove(int slot);
  CrowdMember& member(int slot) { return members_[static_cast<size_t>(slot)]; }
  const CrowdMember& member(int slot) const { return members_[static_cast<size_t>(slot)]; }

  // Sends an agent towards a point of the mesh; agents bound within a metre of each other's destinations
  // share one flow field.
  void setTarget(int slot, const Vec3& target);
  void clearTarget(int slot);

  void update(float dt);

  // Flow fields in use, for tests.
  size_t fieldsInUse() const;

 private:
  struct Field {
    FlowField flow;
    int users = 0;
  };
  // Spatial buckets of members, rebuilt each frame: the members sorted by the cell they stand in
  // (counting sort), so that a search reads contiguous memory. Each item carries its member's
  // position and radius, so that a search reads the buckets in order instead of the members all over.
  struct Buckets {
    struct Item {
      int slot;
      int x, z;  // its cell
      Vec3 position;
      float radius;
    };
    float cell = 1;
    Vec3 origin{0.0f};
    int nx = 0, nz = 0;
    std::vector<int> start;  // per cell, where its items begin; one more at the end
    std::vector<Item> items;
    std::vector<std::pair<int, int>> cellOf;  // per slot built, within build
    std::vector<int> fill;                    // within build
    // The members of the given slots.
    void build(const std::vector<CrowdMember>& members, const std::vector<int>& slots, const Vec3& lo, const Vec3& hi,
               float cellSize);
    template <class F>
    void near(const Vec3& p, float range, F&& f) const;
  };

  // The nearest agents and obstacles round each agent, found once per update.
  static constexpr int kMaxNeighbours = 8;
  struct Neighbours {
    int agents[kMaxNeighbours];
    int obstacles[kMaxNeighbours];
    float agentDistance[kMaxNeighbours];     // squared
    Vec2 agentOffset[kMaxNeighbours];        // from the neighbour to this agent, on the ground plane
    float agentRange[kMaxNeighbours];        // how near they keep apart from: their radii and the margin
    float obstacleDistance[kMaxNeighbours];  // from the obstacle's edge
    int agentCount = 0, obstacleCount = 0;
  };
  // Two agents near enough to push each other apart, each pair once.
  struct Pair {
    int a, b;
    float reach;  // their radii together
  };
  // Every agent's neighbours and every pair of agents in range, in one sweep over the buckets that
  // looks at each pair once; then the agents round each obstacle.
  void findNeighbours();

  void release(int field);
  void chooseSteer(CrowdMember& m);
  Vec3 desiredVelocity(const CrowdMember& m, const Neighbours& around, float dt) const;
  void resolveOverlaps();
  void keepOnGrid(CrowdMember& m) const;

  const WalkGrid* grid_ = nullptr;
  std::vector<CrowdMember> members_;  // every slot; those from `end_` on are free
  std::vector<int> free_;
  size_t end_ = 0;
  std::vector<std::unique_ptr<Field>> fields_;
  Buckets agents_;
  // Where a member stands on the ground plane and how far others' pushes may bring it towards its
  // destination, for the overlap passes.
  struct Spot {
    Vec2 at;
    float radius;
    float least;  // 0: no limit
    Vec2 target;
  };
  std::vector<int> agentSlots_;         // the agents' slots, within one update
  std::vector<int> obstacleSlots_;      // the obstacles' slots, within one update
  std::vector<Spot> spots_;             // per member, within the overlap passes
  std::vector<Vec2> push_;              // per member, within one overlap pass
  std::vector<Neighbours> neighbours_;  // per member, within one update
  std::vector<Pair> pairs_;             // within one update
  uint32_t tick_ = 0;                   // updates so far
};

}  // namespace engine
