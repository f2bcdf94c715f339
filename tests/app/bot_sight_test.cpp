// What the bot sees: enemies inside the camera's view with nothing solid in between, and for a short
// while those it lost from sight, where it saw them last and moved on the way they were going.
#include "app/bot_sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "app/bot.h"
#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/physics/collider.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class BotSight : public gwtest::EngineTest {
 protected:
  // The player's eye at (0, 1.6, 0) looking along +z, as the player's camera is tagged.
  BotSight() {
    SceneObject& eye = SceneObject::create("MainCamera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 1.6f, 0});
    eye.addComponent<engine::Camera>().fieldOfView = 60;
  }
  static void solid(const char* name, const Vec3& centre, const Vec3& size) {
    SceneObject& o = SceneObject::create(name);
    o.transform().setPosition(centre);
    o.addComponent<engine::BoxCollider>().size = size;
  }
  static SceneObject& zombie(const Vec3& feet) {
    SceneObject& o = SceneObject::create("Zombie");
    o.setTag("Enemy");
    o.transform().setPosition(feet);
    auto& body = o.addComponent<engine::BoxCollider>();
    body.size = {0.6f, 1.8f, 0.6f};
    body.center = {0, 0.9f, 0};
    return o;
  }
};

TEST_F(BotSight, SeesOnlyEnemiesInViewWithNothingSolidBetween) {
  const struct {
    const char* what;
    Vec3 feet;
    bool seen;
    float aimHeight;  // of the point aimed at, when seen
  } cases[] = {
      {"in view", {3, 0, 10}, true, 0.9f},
      {"behind a wall", {0, 0, 9}, false, 0},
      {"behind the player", {0, 0, -6}, false, 0},
      {"beside the player, outside the field of view", {8, 0, 1}, false, 0},
      {"behind a low wall, its head over it", {-4, 0, 9}, true, 1.53f},
      {"behind another zombie", {6, 0, 12}, true, 0.9f},
  };
  solid("Wall", {0, 1.5f, 6}, {3, 3, 0.3f});
  solid("LowWall", {-4, 0.6f, 7}, {2, 1.2f, 0.3f});
  zombie({6, 0, 9});  // in front of the one "behind another zombie"
  std::vector<int> ids;
  for (const auto& c : cases) ids.push_back(zombie(c.feet).instanceId());
  const app::BotView view = app::lookAtScene();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    std::optional<app::BotView::Enemy> seen;
    for (const app::BotView::Enemy& e : view.enemies)
      if (e.id == ids[i]) seen = e;
    EXPECT_EQ(seen.has_value(), c.seen) << c.what;
    if (seen && c.seen) {
      EXPECT_TRUE(seen->visible) << c.what;
      EXPECT_NEAR(seen->aimPoint.y, c.aimHeight, 0.02f) << c.what;
      EXPECT_NEAR(seen->distance, glm::length(seen->aimPoint - Vec3{0, 1.6f, 0}), 0.01f) << c.what;
    }
  }
}

TEST(EnemyMemory, RemembersAnEnemyLostFromSightForAShortWhile) {
  const struct {
    const char* what;
    float lostAt, now;  // seen until `lostAt`, looked again at `now` (seconds)
    bool fell;          // it was killed meanwhile
    float speed;        // metres per second it walks along x (and up, which does not count)
    bool remembered;
  } cases[] = {
      {"in sight", 1, 1, false, 0, false},  // listed as seen, not added again
      {"just lost", 1, 1.5f, false, 0, true},
      {"lost a while ago", 1, 3.9f, false, 0, true},
      {"forgotten", 1, 4.1f, false, 0, false},
      {"killed", 1, 1.5f, true, 0, false},
      {"lost while walking", 1, 2.5f, false, 2, true},
  };
  for (const auto& c : cases) {
    app::EnemyMemory memory(3);
    const auto zombieAt = [&](float t) {
      return app::SeenEnemy{{2 + c.speed * t, 1 + c.speed * t, 8}, 8.3f, true, 1.8f, 7};
    };
    const app::SeenEnemy other{{-2, 1, 5}, 5.4f, true, 1.8f, 9};
    for (float t = 0; t <= c.lostAt + 1e-4f; t += 0.5f) {
      std::vector<app::SeenEnemy> inSight{zombieAt(t), other};
      memory.recall(inSight, {}, {0, 1.6f, 0}, t);
    }
    // Where it should be thought to be: last seen, walked on along x since.
    const app::SeenEnemy lastSeen = zombieAt(c.lostAt);
    const Vec3 thought = lastSeen.aimPoint + Vec3{c.speed * (c.now - c.lostAt), 0, 0};
    std::vector<app::SeenEnemy> now;
    if (c.now == c.lostAt) now.push_back(lastSeen);
    const std::vector<int> fallen = c.fell ? std::vector<int>{7} : std::vector<int>{};
    memory.recall(now, fallen, {0, 1.6f, 4}, c.now);
    int listed = 0;
    for (const app::SeenEnemy& e : now) {
      if (e.id != 7) continue;
      ++listed;
      if (c.now == c.lostAt) continue;
      EXPECT_FALSE(e.visible) << c.what;
      EXPECT_NEAR(glm::length(e.aimPoint - thought), 0, 1e-4f) << c.what;
      EXPECT_NEAR(e.distance, glm::length(thought - Vec3{0, 1.6f, 4}), 1e-4f) << c.what << ": from the eye now";
    }
    EXPECT_EQ(listed, c.remembered || c.now == c.lostAt ? 1 : 0) << c.what;
  }
}

}  // namespace
