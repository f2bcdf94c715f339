// The shipped zombies and the SWAT ally's legs are skinned models with a clip for every state their
// animation controller can be in; the zombies have one for the fall at their death as well (the ally's
// controller stays on when it dies).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/content/library.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/model_data.h"
#include "engine/fx/renderer.h"
#include "game/game_types.h"

namespace {

struct Figure {
  const char* templateName;
  const char* controller;  // "" = the template's own
  bool falls = true;       // its controller is switched off at death: the model falls
};

class ZombieModels : public testing::TestWithParam<Figure> {};

TEST_P(ZombieModels, HaveAClipForEveryStateOfTheirControllerAndForTheFall) {
  registerAllTypes();
  std::vector<std::string> errors;
  const engine::Template* t = engine::content().findTemplate(GetParam().templateName, errors);
  ASSERT_TRUE(t) << errors.front();
  const engine::SceneObject& root = t->root();
  const auto* renderer = root.getComponentInChildren<engine::Renderer>(true);
  ASSERT_TRUE(renderer && renderer->model);
  engine::ModelData model;
  std::string error;
  ASSERT_TRUE(engine::loadModel(*renderer->model, engine::content().dir(), model, error)) << error;
  ASSERT_TRUE(model.skinned());

  const engine::AnimationControllerAsset* controller = root.getComponent<engine::AnimationController>()->controller;
  if (*GetParam().controller) {
    controller =
        dynamic_cast<engine::AnimationControllerAsset*>(engine::content().findAsset(GetParam().controller, errors));
  }
  ASSERT_TRUE(controller);
  for (const engine::AnimationLayer& layer : controller->layers)
    for (const engine::AnimationState& state : layer.states) EXPECT_GE(model.findClip(state.name), 0) << state.name;
  if (GetParam().falls) {
    EXPECT_GE(model.findClip("Fall"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, ZombieModels,
                         testing::Values(Figure{"Zombie", ""}, Figure{"Zombie", "ZombieAnimRunner"},
                                         Figure{"RoadZombie", ""}, Figure{"Boss", ""}, Figure{"SWAT", "", false}),
                         [](const auto& info) {
                           return std::string(info.param.templateName) + (*info.param.controller ? "Runner" : "");
                         });

}  // namespace
