// The modular player's interaction ray and its key badge: what is within reach, what a wall hides, what
// the interact input uses, and how the badge and the description are laid out for the key's name.
#include "game/interaction/interaction_controller.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/interaction/interactable.h"
#include "game/interaction/interaction_controller_ui.h"
#include "game/player/camera_movement.h"
#include "game/player/modular/player_input.h"
#include "support/engine_test.h"

namespace {

using engine::Vec3;

// Checks how the player's ray selects an interactable and how the key badge shows it. The fixture
// builds the UI, then a player with a camera, and puts an InteractionController on the player. The
// tests place boxes ahead of the eye, run frames, and read the hint and the use count.
// Interactables sit on this layer, and plain walls on layer 0 can hide them. The badge tests skip
// the ray and call the UI component directly.
constexpr int kInteractableLayer = 12;

// An interactable that counts its uses.
struct Counted : Interactable {
  int uses = 0;
  void Interact() override { ++uses; }
};

// Holds the scene that the tests share. The objects belong to the scene and the fixture keeps
// plain pointers to them, so they are valid as long as nothing destroys the objects.
class InteractionControllerTest : public gwtest::EngineTest {
 protected:
  // `withUi` is false just for the test of a scene without the player UI; `hint` and the two rect
  // pointers then stay null.
  explicit InteractionControllerTest(bool withUi = true) {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    // Built before the player, so that the UI is already in the scene when the controller starts.
    if (withUi) makeUi();
    auto& player = engine::SceneObject::create("Player");
    player.addComponent<PlayerInput>();
    eye = &engine::SceneObject::create("Camera", &player);
    eye->transform().setPosition({0, 1.6f, 0});
    eye->addComponent<CameraMovement>().setEnabled(false);  // the tests aim the view themselves
    controller = &player.addComponent<InteractionController>();
    // The ray has to collide with layer 0 too. With the interactable layer alone it would pass
    // through walls and select what is behind them.
    controller->collisionLayer.bits = engine::LayerMask::of(0).bits | engine::LayerMask::of(kInteractableLayer).bits;
    controller->interactionLayer = engine::LayerMask::of(kInteractableLayer);
  }

  void makeUi() {
    auto& canvas = engine::SceneObject::create("PlayerUI");
    canvas.addComponent<engine::Canvas>();
    auto& badge = engine::SceneObject::create("KeyBadge", &canvas);
    badgeRect = &badge.addComponent<engine::UiRect>();
    // The authored width of 40 and the description's x of 60 are the base from which the badge
    // cases compute their numbers.
    badgeRect->sizeDelta = {40, 30};
    badge.addComponent<engine::Image>();
    auto& key = engine::SceneObject::create("Key", &badge);
    key.addComponent<engine::UiRect>();
    auto& description = engine::SceneObject::create("Description", &canvas);
    descriptionRect = &description.addComponent<engine::UiRect>();
    descriptionRect->anchoredPosition = {60, -20};
    // Sits on the canvas, not on the badge or the description, because those are the objects that
    // get hidden.
    hint = &canvas.addComponent<InteractionControllerUI>();
    hint->buttonImg = badgeRect;
    hint->buttonText = &key.addComponent<engine::Text>();
    hint->interactText = &description.addComponent<engine::Text>();
  }

  // A 1 m box whose near face is `distance` ahead of the eye.
  engine::SceneObject& boxAhead(const char* name, float distance, int layer) {
    // The half metre is half the box's depth, so that `distance` measures to the near face that
    // the ray hits.
    auto& o = engine::SceneObject::create(name);
    o.transform().setPosition({0, 1.6f, distance + 0.5f});
    o.addComponent<engine::BoxCollider>();
    o.setLayer(layer);
    return o;
  }
  Counted& interactableAhead(float distance, float reach = 3, const char* description = "Refill ammo") {
    auto& i = boxAhead("AmmoBox", distance, kInteractableLayer).addComponent<Counted>();
    i.interactRange = reach;
    i.description = description;
    return i;
  }
  // Both parts have to be visible; a badge without its description does not count as shown.
  bool hintShown() const { return hint->buttonImg->object().activeSelf() && hint->interactText->object().activeSelf(); }

  // Filled in by the constructor; the last three come from makeUi.
  engine::ScriptedInput* input = nullptr;
  engine::SceneObject* eye = nullptr;
  InteractionController* controller = nullptr;
  InteractionControllerUI* hint = nullptr;
  engine::UiRect* badgeRect = nullptr;
  engine::UiRect* descriptionRect = nullptr;
};

struct ReachCase {
  const char* what;
  float distance;  // of the interactable's face
  float reach;
  float wall;  // distance of a wall in front of it; 0 = none
  bool selected;
};
// Lets a failing case print its description instead of its raw bytes.
std::ostream& operator<<(std::ostream& o, const ReachCase& c) { return o << c.what; }

class Reach : public InteractionControllerTest, public ::testing::WithParamInterface<ReachCase> {};

// The ray has its own limit and the interactable has its own reach, and both must cover the
// distance. At 10.5 m a reach of 20 does not help, since the ray ends at 10.
TEST_P(Reach, SelectsWhatIsWithinReachAndInSight) {
  const ReachCase& c = GetParam();
  Counted& box = interactableAhead(c.distance, c.reach);
  // boxAhead centres the wall half a metre past the given distance, and the size then makes it a
  // thin slab: for 1 it spans 1.4 to 1.6 m, still in front of the box at 2 m.
  if (c.wall > 0) boxAhead("Wall", c.wall, 0).getComponent<engine::BoxCollider>()->size = {3, 3, 0.2f};
  frames(2);
  EXPECT_EQ(hintShown(), c.selected);
  if (c.selected) {
    EXPECT_EQ(hint->interactText->text, "Refill ammo");
  }
  input->tap(engine::KeyCode::E);
  frames(1);
  // The tap is sent in the failing cases as well, so a hidden hint with a working key would be
  // caught.
  EXPECT_EQ(box.uses, c.selected ? 1 : 0) << "the interact input uses only what is selected";
}

// The cases are named by index because their descriptions contain blanks and dots, which a test
// name may not have.
INSTANTIATE_TEST_SUITE_P(InteractionRay, Reach,
                         ::testing::Values(ReachCase{"2.9 m away with a reach of 3", 2.9f, 3, 0, true},
                                           ReachCase{"3.1 m away with a reach of 3", 3.1f, 3, 0, false},
                                           ReachCase{"4.5 m away with a reach of 5", 4.5f, 5, 0, true},
                                           ReachCase{"beyond the 10 m ray", 10.5f, 20, 0, false},
                                           ReachCase{"behind a wall", 2, 3, 1, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(InteractionControllerTest, SomethingOnTheInteractionLayerThatIsNotInteractableLeavesTheHintAsItWas) {
  interactableAhead(2, 3, "Take the minigun");
  frames(2);
  ASSERT_TRUE(hintShown());
  // A plain box in front of it, on the interaction layer: the hint stays for as long as it is in view.
  boxAhead("Crate", 1, kInteractableLayer);
  // The crate fills the space from 1 to 2 m, right up to the ammo box, so the ray now ends on the
  // crate.
  frames(2);
  EXPECT_TRUE(hintShown());
  EXPECT_EQ(hint->interactText->text, "Take the minigun");
  // Looking away at nothing hides it.
  eye->transform().lookAt({0, 20, 0.1f});
  // The view now points almost straight up, where there is no box to hit.
  frames(1);
  EXPECT_FALSE(hintShown());
}

struct BadgeCase {
  const char* code;
  const char* shown;
  float width;        // of the badge, authored 40
  float description;  // x of the description, authored 60
};
std::ostream& operator<<(std::ostream& o, const BadgeCase& c) { return o << c.code; }

class Badge : public InteractionControllerTest, public ::testing::WithParamInterface<BadgeCase> {};

// Each letter after the first adds 0.375 of the authored width, and the description moves by as
// much as the badge grew. "Tab" gives 40 * 1.75 = 70, which is 30 wider, so x goes from 60 to 90.
TEST_P(Badge, GrowsWithTheKeysNameAndMovesTheDescriptionClear) {
  const BadgeCase& c = GetParam();
  // Needed before SetCode: the sizes are scaled from the layout taken in this frame.
  frames(1);  // the UI takes its authored layout
  hint->SetCode(c.code);
  hint->UpdateInteract("Open");
  // The name is shown in capitals, so "e" and "E" end up with the same badge.
  EXPECT_EQ(hint->buttonText->text, c.shown);
  EXPECT_FLOAT_EQ(badgeRect->sizeDelta.x, c.width);
  // Growth is sideways only; height and vertical position stay as authored.
  EXPECT_FLOAT_EQ(badgeRect->sizeDelta.y, 30);
  EXPECT_FLOAT_EQ(descriptionRect->anchoredPosition.x, c.description);
  EXPECT_FLOAT_EQ(descriptionRect->anchoredPosition.y, -20);
  EXPECT_EQ(hint->interactText->text, "Open");
}

// One letter keeps the authored width; six make it 1 + 0.375 x 5 = 2.875 times as wide.
INSTANTIATE_TEST_SUITE_P(KeyBadge, Badge,
                         ::testing::Values(BadgeCase{"E", "E", 40, 60}, BadgeCase{"e", "E", 40, 60},
                                           BadgeCase{"Tab", "TAB", 70, 90}, BadgeCase{"Escape", "ESCAPE", 115, 135}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST_F(InteractionControllerTest, TheBadgeShowsThePlayersInteractKeyAndStartsHidden) {
  interactableAhead(20);  // out of reach: nothing selected yet
  frames(1);
  // The code is already set from the player's input while the hint is still hidden, so the first
  // selection can show it right away.
  EXPECT_EQ(hint->code, "E");
  EXPECT_FALSE(hintShown());
}

class WithoutUi : public InteractionControllerTest {
 protected:
  // hintShown() must not be called in this fixture, since it reads through the null `hint`.
  WithoutUi() : InteractionControllerTest(false) {}
};

TEST_F(WithoutUi, SaysThePlayerUiIsMissingAndStillUsesWhatItLooksAt) {
  Counted& box = interactableAhead(2);
  frames(1);
  // Reported once, and the missing UI must not stop the ray or the key below.
  EXPECT_EQ(engine::log::count("InteractionControllerUI not found, please add PlayerUI prefab"), 1);
  input->tap(engine::KeyCode::E);
  frames(1);
  EXPECT_EQ(box.uses, 1);
}

}  // namespace
