#pragma once
// What the modular player is doing. The order matters: below climbingLadder the player moves on its
// own feet; the controller and the gun framework compare the value numerically.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event_list.h"

enum class Status : int {
  idle = 0,
  walking = 1,
  crouching = 2,
  sprinting = 3,
  sliding = 4,
  climbingLadder = 5,
  wallRunning = 6,
  vaulting = 7,
  grabbedLedge = 8,
  climbingLedge = 9,
  surfaceSwimming = 10,
  underwaterSwimming = 11,
};

// Raised with the new status (as its number) on every change; scene data passes it on to the
// listeners' PlayerStatusChange.
using StatusEvent = engine::EventList<int>;

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<Status> {
  static std::vector<std::pair<std::string, int>> values();
};
}  // namespace engine
