/*
 * Finds its agent, controller and post once in created(), then renews the destination and the pose
 * on each frame. The trigger callbacks only change flags and switch the agent; frame() turns the
 * flags into a pose.
 */
#include "game/ally/npc_follow.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "game/ally/ally_animation.h"

GW_DEFINE_TYPE(NPCFollow) {
  t.field("Walk", &NPCFollow::Walk);
  t.field("shoot", &NPCFollow::shoot);
  t.field("idle", &NPCFollow::idle);
  t.field("nav", &NPCFollow::nav);
  t.field("SwatPosition", &NPCFollow::SwatPosition);
  t.field("anim", &NPCFollow::anim);
}

void NPCFollow::created() {
  nav = getComponent<engine::NavAgent>();
  anim = getComponent<engine::AnimationController>();
  SwatPosition = engine::findWithTag("SwatPosition");
}

bool NPCFollow::sendToPost() const {
  // True only when the agent and the post both exist and the agent accepts the destination.
  return nav && SwatPosition && nav->setDestination(SwatPosition->transform().position());
}

void NPCFollow::frame() {
  sendToPost();
  // Each showPose call overwrites all three booleans, so the order of these tests is the priority:
  // with Walk and idle both true, idle is what remains.
  if (Walk) ally::showPose(anim.get(), ally::Pose::Walk);
  if (shoot) ally::showPose(anim.get(), ally::Pose::Shoot);
  if (idle) ally::showPose(anim.get(), ally::Pose::Idle);
  if (sendToPost()) Walk = true;
}

bool NPCFollow::isPost(const engine::Collider& other) const {
  return SwatPosition && &other.object() == SwatPosition.get();
}

void NPCFollow::triggerEntered(engine::Collider& other) {
  if (!isPost(other)) return;
  // Walk stays true, but idle is tested after it in frame() and wins.
  idle = true;
  if (nav) nav->setEnabled(false);
}

void NPCFollow::triggerExited(engine::Collider& other) {
  if (!isPost(other)) return;
  if (nav) nav->setEnabled(true);
  idle = false;
  Walk = true;
}
