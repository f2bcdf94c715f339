/*
 * Ties a movement mode to its player: on the first frame it finds the controller and registers,
 * and the controller hands back the movement core and input.
 */
#include "game/player/modular/movement_type.h"

#include "engine/core/builder.h"
#include "game/player/modular/player_controller.h"
#include "game/player/modular/player_input.h"
#include "game/player/modular/player_movement_core.h"

// The numbers must match the Status enum.
std::vector<std::pair<std::string, int>> engine::EnumNames<Status>::values() {
  return {{"idle", 0},         {"walking", 1},        {"crouching", 2},        {"sprinting", 3},
          {"sliding", 4},      {"climbingLadder", 5}, {"wallRunning", 6},      {"vaulting", 7},
          {"grabbedLedge", 8}, {"climbingLedge", 9},  {"surfaceSwimming", 10}, {"underwaterSwimming", 11}};
}

GW_DEFINE_TYPE(MovementType) {
  t.field("changeTo", &MovementType::changeTo);
  // Bound to the int form, because status events carry a number.
  t.method("PlayerStatusChange", &MovementType::StatusChanged);
}

void MovementType::firstFrame() {
  player = getComponent<PlayerController>();
  if (player) player->AddMovementType(this);
}

void MovementType::SetPlayerComponents(PlayerMovementCore* move, PlayerInput* input) {
  movement = move;
  playerInput = input;
}
