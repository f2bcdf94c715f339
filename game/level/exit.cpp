#include "game/level/exit.h"

#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/packages/device.h"
#include "engine/core/builder.h"
#include "engine/core/runtime.h"

GW_DEFINE_TYPE(Exit) {}

void Exit::frame() {
  engine::Runtime& rt = engine::Runtime::current();
  if (rt.service<engine::Input>().keyDown(engine::KeyCode::Escape)) rt.service<engine::Device>().quitApplication();
}
