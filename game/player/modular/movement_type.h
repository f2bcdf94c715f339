#pragma once
// The base of every movement mode of the modular player: it registers itself with the player
// controller on its first frame, learns every status change, and while the player's status equals
// its `changeTo` the controller runs its Movement instead of walking. Check runs every frame.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/player/modular/status.h"

class PlayerController;
class PlayerMovementCore;
class PlayerInput;

class MovementType : public engine::Component {
 public:
  GW_REFLECT(MovementType);

  Status changeTo = Status::idle;
  engine::Ref<PlayerController> player;
  engine::Ref<PlayerMovementCore> movement;
  engine::Ref<PlayerInput> playerInput;
  Status playerStatus = Status::idle;

  void firstFrame() override;
  virtual void SetPlayerComponents(PlayerMovementCore* move, PlayerInput* input);
  virtual void PlayerStatusChange(Status status) { playerStatus = status; }
  virtual void Movement() {}
  virtual void Check(bool /*canInteract*/) {}

  // The scene-bound form of PlayerStatusChange: status events pass the status as its number.
  void StatusChanged(int status) { PlayerStatusChange(static_cast<Status>(status)); }

 protected:
  // Called once registered: modes that prepare something at registration do it here.
  virtual void Registered() {}
  friend class PlayerController;
};
