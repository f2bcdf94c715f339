#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_settings.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_static.h"
#include "engine/physics/collider.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;

float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Every test of an agent's behaviour runs twice: agents on paths of their own, and as a horde.
class NavTest : public gwtest::EngineTest, public ::testing::WithParamInterface<bool> {
 protected:
  NavTest() {
    engine::navSettings() = engine::NavSettings{};
    if (GetParam()) engine::navSettings().hordeAgents = 0;
  }

  // A 20 x 20 floor whose top is at y = 0, optionally with a 2 x 1.5 x 2 box standing in its middle.
  void buildFloor(bool withBox) {
    engine::NavGeometry g;
    g.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
    if (withBox) g.addBox({0, 0.75f, 0}, {1, 0.75f, 1});
    ASSERT_TRUE(nav.build(g));
  }

  engine::NavAgent& spawnAgent(const Vec3& at, float stoppingDistance = 0) {
    auto& o = engine::SceneObject::create("agent");
    o.transform().setPosition(at);
    auto& a = o.addComponent<engine::NavAgent>();
    a.radius = 0.4f;
    a.stoppingDistance = stoppingDistance;
    return a;
  }

  int errorLines() const {
    const auto& lines = engine::log::captured();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.level == engine::log::Level::Error; }));
  }

  engine::NavWorld& nav = rt.service<engine::NavWorld>();
};

TEST_P(NavTest, BuildsFromBoxesAndSamplesOnlyNearTheMesh) {
  buildFloor(true);
  EXPECT_TRUE(nav.hasMesh());
  EXPECT_GT(nav.polygonCount(), 1);

  struct Case {
    Vec3 point;
    bool onMesh;
  } cases[] = {
      {{-5, 0, 3}, true},    {{-5, 1.5f, 3}, true},  // above the floor, within the search box
      {{0, 0.75f, 0}, true},                         // inside the box: the nearest walkable point lies just outside it
      {{30, 0, 0}, false},                           // beside the floor, further than the search box reaches
      {{-5, -10, 3}, false},                         // far below
  };
  for (const Case& c : cases) {
    Vec3 p;
    EXPECT_EQ(nav.samplePosition(c.point, &p), c.onMesh) << c.point.x << "," << c.point.y << "," << c.point.z;
    if (c.onMesh) {
      EXPECT_FALSE(std::abs(p.x) < 1 && std::abs(p.z) < 1) << "a point of the mesh lies inside the box";
    }
  }

  // Inside a wide tall block the mesh round it is further away than the search box reaches, though the
  // bounds of the polygons round it cover the spot.
  engine::NavGeometry block;
  block.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
  block.addBox({0, 3, 0}, {4, 3, 4});
  ASSERT_TRUE(nav.build(block));
  Vec3 p;
  EXPECT_FALSE(nav.samplePosition({0, 0, 0}, &p)) << p.x << "," << p.y << "," << p.z;
  EXPECT_TRUE(nav.samplePosition({-5.5f, 0, 0}, &p));

  EXPECT_FALSE(nav.build(engine::NavGeometry{}));
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_EQ(errorLines(), 1);
}

TEST_P(NavTest, SettingsTheBuilderCannotUseAreRefusedWithoutBuilding) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    void (*set)(engine::NavSettings&, float);
    float value;
    const char* message;
  } cases[] = {
      {[](engine::NavSettings& s, float v) { s.cellSize = v; }, 0,
       "cellSize: expected a number from 0.05 to 10, got 0"},
      {[](engine::NavSettings& s, float v) { s.cellSize = v; }, 1e-30f, "cellSize: expected a number from 0.05 to 10"},
      {[](engine::NavSettings& s, float v) { s.cellHeight = v; }, nan, "cellHeight: expected a number"},
      {[](engine::NavSettings& s, float v) { s.maxAgents = static_cast<int>(v); }, -1,
       "maxAgents: expected a number from 1 to 16384, got -1"},
      {[](engine::NavSettings& s, float) { s.maxAgents = 2147483647; }, 0,
       "maxAgents: expected a number from 1 to 16384"},
      {[](engine::NavSettings& s, float v) { s.maxAgentRadius = v; }, 0, "maxAgentRadius: expected a number"},
      {[](engine::NavSettings& s, float v) { s.agentMaxSlope = v; }, 1e30f, "agentMaxSlope: expected a number"},
      {[](engine::NavSettings& s, float v) { s.queryExtents.y = v; }, -1, "queryExtents: expected a number"},
  };
  for (const auto& c : cases) {
    engine::NavSettings settings;
    c.set(settings, c.value);
    ASSERT_EQ(engine::navSettingsProblems(settings).size(), 1u) << c.message;
    EXPECT_THAT(
        engine::navSettingsProblems(settings)[0].setting + ": " + engine::navSettingsProblems(settings)[0].message,
        ::testing::HasSubstr(c.message));
    engine::navSettings() = settings;
    engine::log::clearCaptured();
    engine::NavGeometry floor;
    floor.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
    EXPECT_FALSE(nav.build(floor)) << c.message;
    EXPECT_FALSE(nav.hasMesh()) << c.message;
    ASSERT_EQ(errorLines(), 1) << c.message;
    EXPECT_THAT(engine::log::captured().back().text, ::testing::HasSubstr(c.message));
  }
  EXPECT_TRUE(engine::navSettingsProblems(engine::NavSettings{}).empty());
}

TEST_P(NavTest, GeometrySmallerThanACellIsRefused) {
  engine::navSettings().cellSize = 10;
  engine::NavGeometry tiny;
  tiny.addBox({0, -0.5f, 0}, {1, 0.5f, 1});  // 2 m square: not half a cell of 10 m
  EXPECT_FALSE(nav.build(tiny));
  ASSERT_EQ(errorLines(), 1);
  EXPECT_THAT(engine::log::captured().back().text, ::testing::HasSubstr("smaller than one cell"));
}

TEST_P(NavTest, AVoxelGridTooLargeForMemoryIsRefused) {
  engine::navSettings().cellSize = 0.05f;
  engine::NavGeometry huge;
  huge.addBox({0, -0.5f, 0}, {5000, 0.5f, 5000});  // 10 km square: 200000 cells a side
  EXPECT_FALSE(nav.build(huge));
  ASSERT_EQ(errorLines(), 1);
  EXPECT_THAT(engine::log::captured().back().text, ::testing::HasSubstr("more voxels than the build can hold"));
}

TEST_P(NavTest, BuildsFromTheSolidCollidersUnderMarkedObjects) {
  auto box = [](const char* name, engine::SceneObject* parent, Vec3 at, Vec3 size) -> engine::BoxCollider& {
    auto& o = engine::SceneObject::create(name, parent);
    o.transform().setPosition(at);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.size = size;
    return c;
  };
  auto& level = engine::SceneObject::create("level");
  level.addComponent<engine::NavigationStatic>();
  box("floor", &level, {0, -0.5f, 0}, {20, 1, 20});
  box("wall", &level, {0, 1, 0}, {2, 2, 8});
  box("zone", &level, {5, 1, 0}, {2, 2, 2}).isTrigger = true;
  box("crate", nullptr, {-5, 0.5f, 0}, {2, 1, 2});  // not marked
  auto& yard = engine::SceneObject::create("yard");
  yard.addComponent<engine::NavigationStatic>().setEnabled(false);
  box("yard floor", &yard, {40, -0.5f, 0}, {20, 1, 20});

  ASSERT_TRUE(nav.buildNavMesh());
  struct Case {
    const char* name;
    Vec3 point;
    bool onMesh;
    Vec3 expected;  // where the nearest mesh point stands (y on the mesh, a voxel above the floor)
  } cases[] = {
      {"floor", {6, 0, 6}, true, {6, 0.2f, 6}},
      {"trigger volume", {5, 0, 0}, true, {5, 0.2f, 0}},
      {"unmarked crate", {-5, 1, 0}, true, {-5, 0.2f, 0}},
      {"disabled marker", {40, 0, 0}, false, {}},
  };
  for (const Case& c : cases) {
    Vec3 p;
    ASSERT_EQ(nav.samplePosition(c.point, &p), c.onMesh) << c.name;
    if (c.onMesh) {
      EXPECT_LT(glm::distance(p, c.expected), 0.05f) << c.name;
    }
  }
  Vec3 p;
  ASSERT_TRUE(nav.samplePosition({0, 0, 0}, &p));
  EXPECT_GE(std::abs(p.x), 1.0f) << "the wall is not walkable floor";
}

TEST_P(NavTest, AgentWalksRoundABoxAndStopsAtItsStoppingDistance) {
  buildFloor(true);
  engine::NavAgent& agent = spawnAgent({-8, 0, 0}, 1.0f);
  const Vec3 target{8, 0, 0};
  ASSERT_TRUE(agent.setDestination(target));

  float widest = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    frames(1);
    const Vec3 p = agent.transform().position();
    widest = std::max(widest, std::abs(p.z));
    ASSERT_FALSE(std::abs(p.x) < 1 + agent.radius * 0.5f && std::abs(p.z) < 1 + agent.radius * 0.5f)
        << "walked into the box at " << p.x << "," << p.z;
    ASSERT_NEAR(p.y, 0, 0.01f) << "the agent must stand on the floor, not on the mesh above it";
  }
  const Vec3 p = agent.transform().position();
  EXPECT_GT(widest, 1.0f + agent.radius) << "the path goes round the box";
  EXPECT_LE(flatDistance(p, target), agent.stoppingDistance + 0.05f);
  EXPECT_GE(flatDistance(p, target), agent.stoppingDistance - 0.3f);
  EXPECT_LT(glm::length(agent.velocity()), 0.05f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), flatDistance(p, target), 0.1f);
  EXPECT_GT(agent.transform().forward().x, 0.9f) << "the agent turns to face the way it walks";
}

// On a slope the agent stands on the surface it was built from all the way up.
TEST_P(NavTest, AgentWalkingUpASlopeStandsOnIt) {
  engine::NavGeometry g;
  const Vec3 a{-10, -2, -10}, b{-10, -2, 10}, c{10, 2, 10}, d{10, 2, -10};  // y = x / 5
  g.addTriangle(a, b, c);
  g.addTriangle(a, c, d);
  ASSERT_TRUE(nav.build(g));
  engine::NavAgent& agent = spawnAgent({-7, -1.4f, 2});
  const Vec3 target{7, 1.4f, -2};
  ASSERT_TRUE(agent.setDestination(target));
  for (int i = 0; i < 60 * 8; ++i) {
    frames(1);
    const Vec3 p = agent.transform().position();
    ASSERT_NEAR(p.y, p.x / 5, 0.02f) << "at " << p.x << "," << p.z;
  }
  EXPECT_LT(flatDistance(agent.transform().position(), target), 0.3f);
}

// A walking agent faces the way it walks, and turns back to it when the game turns its object away,
// even when its heading has not changed since.
TEST_P(NavTest, AgentFacesItsHeadingAgainAfterTheGameTurnsIt) {
  buildFloor(false);
  engine::NavAgent& agent = spawnAgent({-8, 0, 0});
  ASSERT_TRUE(agent.setDestination({8, 0, 0}));
  frames(60 * 2);
  ASSERT_GT(agent.transform().forward().x, 0.999f) << "facing the way it walks";
  agent.transform().setForward({-1, 0, 0});
  frames(60 * 2);
  EXPECT_GT(agent.transform().forward().x, 0.999f) << "turned back to its heading";
}

// Whichever way it walks, a walking agent faces that way.
TEST_P(NavTest, AgentFacesTheWayItWalksWhicheverWayThatIs) {
  buildFloor(false);
  const Vec3 headings[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.6f, 0, -0.8f}, {-0.8f, 0, 0.6f}};
  for (const Vec3& heading : headings) {
    engine::NavAgent& agent = spawnAgent(heading * -6.0f);
    ASSERT_TRUE(agent.setDestination(heading * 6.0f));
    frames(60 * 2);
    EXPECT_GT(glm::dot(agent.transform().forward(), heading), 0.999f) << heading.x << "," << heading.z;
    engine::destroy(agent.object());
    frames(1);
  }
}

// The mesh's own corners are destinations like any other point of it.
TEST_P(NavTest, AgentsSentToTheCornersOfTheMeshGetThere) {
  buildFloor(false);
  for (const Vec3 far : {Vec3(-10, 0, -10), Vec3(10, 0, 10), Vec3(-10, 0, 10)}) {
    Vec3 corner;
    ASSERT_TRUE(nav.samplePosition(far, &corner));
    engine::NavAgent& agent = spawnAgent({0, 0, 0});
    ASSERT_TRUE(agent.setDestination(corner));
    frames(60 * 6);
    EXPECT_TRUE(agent.hasPath()) << corner.x << "," << corner.z;
    EXPECT_LT(flatDistance(agent.transform().position(), corner), 0.3f) << corner.x << "," << corner.z;
    engine::destroy(agent.object());
    frames(1);
  }
}

TEST_P(NavTest, AgentOffDutyOrOffTheMeshRefusesDestinationsQuietly) {
  buildFloor(false);
  struct Case {
    const char* name;
    Vec3 start;
    bool enabled;
    Vec3 target;
  } cases[] = {
      {"disabled agent", {0, 0, 0}, false, {5, 0, 5}},
      {"destination beside the mesh", {0, 0, 0}, true, {40, 0, 40}},
      {"agent standing off the mesh", {40, 0, 40}, true, {5, 0, 5}},
  };
  for (const Case& c : cases) {
    engine::NavAgent& agent = spawnAgent(c.start);
    agent.setEnabled(c.enabled);
    for (int i = 0; i < 3; ++i) {  // the game asks every frame
      EXPECT_FALSE(agent.setDestination(c.target)) << c.name;
      frames(1);
    }
    EXPECT_FALSE(agent.hasPath()) << c.name;
    EXPECT_EQ(flatDistance(agent.transform().position(), c.start), 0) << c.name;
  }
  EXPECT_TRUE(engine::log::captured().empty());
}

TEST_P(NavTest, AFullCrowdLeavesAgentsOffTheMeshAndSaysSoOnce) {
  engine::navSettings().maxAgents = 2;
  buildFloor(false);
  engine::NavAgent* agents[3];
  for (int i = 0; i < 3; ++i) agents[i] = &spawnAgent({-6.0f + 3 * i, 0, 0});
  frames(10);
  EXPECT_TRUE(agents[0]->isOnNavMesh());
  EXPECT_TRUE(agents[1]->isOnNavMesh());
  EXPECT_FALSE(agents[2]->isOnNavMesh());
  EXPECT_FALSE(agents[2]->setDestination({5, 0, 5}));
  EXPECT_EQ(errorLines(), 1);
  engine::destroy(agents[0]->object());
  frames(2);
  EXPECT_TRUE(agents[2]->isOnNavMesh()) << "a freed place is taken";
}

TEST_P(NavTest, EnablingAndMovingTheTransformSnapAndWarpTheAgent) {
  buildFloor(false);
  engine::NavAgent& agent = spawnAgent({-6, 0, 0});
  agent.setEnabled(false);
  agent.transform().setPosition({3, 1.2f, 2});  // above the floor, as a spawner would leave it
  agent.setEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.transform().position().y, 0, 0.01f);
  EXPECT_NEAR(flatDistance(agent.transform().position(), {3, 0, 2}), 0, 0.01f);

  ASSERT_TRUE(agent.setDestination({8, 0, 8}));
  frames(30);
  agent.transform().setPosition({-7, 0, -7});  // a pool moving an enabled agent
  frames(1);
  EXPECT_NEAR(flatDistance(agent.transform().position(), {-7, 0, -7}), 0, 0.01f);
  EXPECT_FALSE(agent.hasPath());
  frames(30);
  EXPECT_NEAR(flatDistance(agent.transform().position(), {-7, 0, -7}), 0, 0.01f) << "a warp drops the path";

  EXPECT_FALSE(agent.warp({50, 0, 50}));
  EXPECT_TRUE(agent.warp({1, 0, 1}));
  EXPECT_NEAR(flatDistance(agent.transform().position(), {1, 0, 1}), 0, 0.01f);
}

TEST_P(NavTest, HeldAgentKeepsItsPathButDoesNotMove) {
  buildFloor(false);
  struct Case {
    const char* name;
    void (*hold)(engine::NavAgent&);
  } cases[] = {
      {"speed 0", [](engine::NavAgent& a) { a.speed = 0; }},
      {"stopped", [](engine::NavAgent& a) { a.isStopped = true; }},
  };
  float lane = -4;
  for (const Case& c : cases) {
    engine::NavAgent& agent = spawnAgent({-8, 0, lane += 4});
    ASSERT_TRUE(agent.setDestination({8, 0, agent.transform().position().z}));
    frames(30);
    ASSERT_GT(glm::length(agent.velocity()), 1.0f) << c.name;
    c.hold(agent);
    frames(60);  // braking
    const Vec3 held = agent.transform().position();
    frames(60);
    EXPECT_LT(flatDistance(agent.transform().position(), held), 0.01f) << c.name;
    EXPECT_TRUE(agent.hasPath()) << c.name;
    engine::destroy(agent.object());
  }
}

TEST_P(NavTest, AgentChasingAMovingTargetKeepsUp) {
  buildFloor(false);
  engine::NavAgent& agent = spawnAgent({-8, 0, -8}, 1.0f);
  agent.speed = 3.5f;
  Vec3 target{-4, 0, 6};
  for (int i = 0; i < 60 * 8; ++i) {
    target.x += 1.0f / 60.0f;  // 1 unit per second, slower than the agent
    ASSERT_TRUE(agent.setDestination(target));
    frames(1);
  }
  EXPECT_LE(flatDistance(agent.transform().position(), target), agent.stoppingDistance + 0.3f);
  EXPECT_NEAR(flatDistance(agent.destination(), target), 0, 0.01f);
}

TEST_P(NavTest, AgentsSteerRoundObstacles) {
  buildFloor(false);
  enum class Obstacle { InTheWay, Disabled, OnTheAgentItself };
  struct Case {
    const char* name;
    Obstacle obstacle;
    float minClearance;  // closest the agent may come to the origin
    float maxClearance;
  } cases[] = {
      {"obstacle in the way", Obstacle::InTheWay, 1.0f + 0.4f * 0.8f, 100},
      {"disabled obstacle", Obstacle::Disabled, 0, 0.1f},
      // The agent's own obstacle must not push it off its straight line.
      {"obstacle on the agent", Obstacle::OnTheAgentItself, 0, 0.05f},
  };
  for (const Case& c : cases) {
    engine::NavAgent& agent = spawnAgent({-7, 0, 0});
    engine::SceneObject* post = nullptr;
    if (c.obstacle == Obstacle::OnTheAgentItself) {
      agent.object().addComponent<engine::NavObstacle>().radius = agent.radius;
    } else {
      post = &engine::SceneObject::create("post");
      auto& obstacle = post->addComponent<engine::NavObstacle>();
      obstacle.radius = 1.0f;
      obstacle.setEnabled(c.obstacle == Obstacle::InTheWay);
    }
    const Vec3 target{7, 0, 0};
    ASSERT_TRUE(agent.setDestination(target)) << c.name;
    float closest = 1e9f;
    for (int i = 0; i < 60 * 10; ++i) {
      frames(1);
      closest = std::min(closest, flatDistance(agent.transform().position(), {0, 0, 0}));
    }
    EXPECT_GE(closest, c.minClearance) << c.name;
    EXPECT_LE(closest, c.maxClearance) << c.name;
    EXPECT_LT(flatDistance(agent.transform().position(), target), 0.3f) << c.name << " still arrives";
    engine::destroy(agent.object());
    if (post) engine::destroy(*post);
    frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Steering, NavTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AsAHorde" : "OnPathsOfTheirOwn"; });

using NavHordeTest = NavTest;

// A horde behind a wall chases one point beyond it: every agent goes round the wall, they share one
// way there, keep apart from each other, stop short of the point instead of crowding onto it, and all
// get near it. On the long floor the horde starts far from the point, where agents steer every other
// frame: there too they keep apart.
class NavHordeWallTest : public NavTest {
 protected:
  // Pairs are checked to keep apart where the first of them stands farther than `apartBeyond` from the
  // target.
  void chaseRoundAWall(float halfLength, float apartBeyond) {
    engine::NavGeometry g;
    g.addBox({0, -0.5f, 0}, {10, 0.5f, halfLength});
    g.addBox({0, 1, 0}, {6, 1, 0.5f});  // a wall across the middle, open at both ends
    ASSERT_TRUE(nav.build(g));
    const float back = halfLength - 4;
    for (int i = 0; i < 40; ++i) {
      engine::NavAgent& a =
          spawnAgent({-4.5f + static_cast<float>(i % 10), 0, -back - static_cast<float>(i / 10)}, 1.0f);
      a.speed = 3;
      horde.push_back(&a);
    }
    target = {0, 0, back};
    for (engine::NavAgent* a : horde) ASSERT_TRUE(a->setDestination(target));
    EXPECT_EQ(nav.wayCount(), 1u);
    const int frameCount = static_cast<int>(60 * (25 + 2 * (back - 6) / horde[0]->speed));
    const float body = 2 * horde[0]->radius;
    float closestPair = 1e9f, closestToTarget = 1e9f;
    for (int frame = 0; frame < frameCount; ++frame) {
      for (engine::NavAgent* a : horde) a->setDestination(target);  // as the game does, every frame
      frames(1);
      for (size_t i = 0; i < horde.size(); ++i) {
        const Vec3 p = horde[i]->transform().position();
        ASSERT_FALSE(std::abs(p.x) < 6 && std::abs(p.z) < 0.5f + horde[i]->radius * 0.5f)
            << "walked through the wall at " << p.x << "," << p.z;
        closestToTarget = std::min(closestToTarget, flatDistance(p, target));
        if (frame > 60)  // once the starting rows have spread out
          for (size_t j = i + 1; j < horde.size(); ++j)
            if (flatDistance(p, target) > apartBeyond)
              closestPair = std::min(closestPair, flatDistance(p, horde[j]->transform().position()));
      }
    }
    EXPECT_GE(closestPair, body * 0.7f) << "agents keep apart";
    EXPECT_GE(closestToTarget, horde[0]->stoppingDistance - 0.1f) << "nobody crowds onto the target";
    for (engine::NavAgent* a : horde) EXPECT_LT(flatDistance(a->transform().position(), target), 5.0f);
  }

  std::vector<engine::NavAgent*> horde;
  Vec3 target{0.0f};
};

TEST_P(NavHordeWallTest, AHordeGoesRoundAWallKeepsApartAndGathersShortOfItsTarget) {
  chaseRoundAWall(10, 0);
  // A second destination far from the first is a second way.
  horde[0]->setDestination({0, 0, -8});
  EXPECT_EQ(nav.wayCount(), 2u);
}

TEST_P(NavHordeWallTest, AHordeFarFromItsTargetGoesRoundTheWallAndKeepsApartOnTheWay) { chaseRoundAWall(30, 14); }

INSTANTIATE_TEST_SUITE_P(Steering, NavHordeWallTest, ::testing::Values(true),
                         [](const auto&) { return std::string("AsAHorde"); });

// A crowd that grows past the setting becomes a horde and, once it has shrunk to half of that, agents
// on paths of their own again; walking agents keep their destinations and arrive either way.
TEST_P(NavHordeTest, ACrowdBecomesAHordeAndBackWithoutLosingItsWay) {
  buildFloor(true);
  engine::navSettings().hordeAgents = 4;
  const Vec3 target{8, 0, 0};
  std::vector<engine::NavAgent*> agents;
  auto spawn = [&](int n) {
    for (int i = 0; i < n; ++i) {
      engine::NavAgent& a = spawnAgent({-8, 0, -6.0f + 1.5f * static_cast<float>(agents.size())}, 1.0f);
      ASSERT_TRUE(a.setDestination(target));
      agents.push_back(&a);
    }
  };
  spawn(3);
  frames(30);
  EXPECT_FALSE(nav.hordeMode());
  const float before = flatDistance(agents[0]->transform().position(), target);
  spawn(3);
  EXPECT_TRUE(nav.hordeMode());
  frames(30);
  EXPECT_TRUE(agents[0]->hasPath());
  EXPECT_LT(flatDistance(agents[0]->transform().position(), target), before - 1) << "still on its way";
  for (int i = 5; i >= 2; --i) engine::destroy(agents[static_cast<size_t>(i)]->object());
  agents.resize(2);
  frames(2);
  EXPECT_FALSE(nav.hordeMode());
  frames(60 * 10);
  for (engine::NavAgent* a : agents) {
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(flatDistance(a->transform().position(), target), a->stoppingDistance + 0.6f);
  }
}

// Agents standing close, not touching, step apart until they keep a margin between them, in a row
// along either axis.
TEST_P(NavHordeTest, AgentsStandingCloseStepApart) {
  buildFloor(false);
  for (const Vec3 step : {Vec3(0.9f, 0, 0), Vec3(0, 0, 0.9f)}) {
    std::vector<engine::NavAgent*> row;
    for (int i = 0; i < 3; ++i) row.push_back(&spawnAgent(Vec3(-1, 0, -1) + step * static_cast<float>(i)));
    frames(60);
    for (int i = 0; i < 2; ++i) {
      const float apart = flatDistance(row[i]->transform().position(), row[i + 1]->transform().position());
      EXPECT_GT(apart, 2 * row[i]->radius + 0.3f) << "along " << step.x << "," << step.z << ": " << i;
    }
    for (engine::NavAgent* a : row) engine::destroy(a->object());
    frames(1);
  }
}

// Agents dropped on top of each other, more round each than it steers by, all end apart: every pair
// near enough to touch is pushed apart, whichever side of a bucket either stands on.
TEST_P(NavHordeTest, ACrowdDroppedOnOneSpotEndsApart) {
  buildFloor(false);
  std::vector<engine::NavAgent*> agents;
  for (int i = 0; i < 40; ++i) {
    const float angle = static_cast<float>(i) * 2.4f, r = 0.05f * static_cast<float>(i % 8);
    agents.push_back(&spawnAgent({2 + r * std::cos(angle), 0, -3 + r * std::sin(angle)}));
  }
  frames(60 * 4);
  const float body = 2 * agents[0]->radius;
  for (size_t i = 0; i < agents.size(); ++i)
    for (size_t j = i + 1; j < agents.size(); ++j)
      EXPECT_GE(flatDistance(agents[i]->transform().position(), agents[j]->transform().position()), body * 0.9f)
          << i << " and " << j;
}

INSTANTIATE_TEST_SUITE_P(Steering, NavHordeTest, ::testing::Values(true),
                         [](const auto&) { return std::string("AsAHorde"); });

}  // namespace
