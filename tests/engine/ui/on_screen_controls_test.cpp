// On-screen controls under the control host raise device signals, keys and axes from the pointer.
#include "engine/input/on_screen_controls.h"

#include <functional>

#include "engine/ui/graphic.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/pointer_router.h"
#include "ui_fixture.h"

namespace {

using engine::ControlSignal;
using engine::KeyCode;

// Drives on-screen controls with scripted fingers and checks what they raise in engine::Input. A
// host canvas carries the OnScreenControls component, and the controls under it are 100 by 100
// pixel widgets with one signal apiece. Touch and lift change the scripted pointer and then run
// one frame, because signals move only when a frame runs, so the checks that follow see exactly
// that frame.
class OnScreenControlsTest : public gwtest::UiTest {
 protected:
  OnScreenControlsTest() : host(canvas("InputHost")), in(rt.service<engine::Input>()) {
    host.addComponent<engine::OnScreenControls>();
  }
  engine::OnScreenControl& control(const std::string& name, ControlSignal signal, float x, float y) {
    auto& c = widget(host, name, x, y, 100, 100).addComponent<engine::OnScreenControl>();
    c.signal = signal;
    return c;
  }
  // Calling this again without lift() moves the same finger, so it serves for both presses and
  // drags.
  void touch(engine::Vec2 p) {
    pointer->setTouch(0, p);
    rt.frame(0.02f);
  }
  void lift() {
    pointer->endTouch(0);
    rt.frame(0.02f);
  }

  // Both references are bound after the UiTest base constructor has started the UI services they
  // depend on.
  engine::SceneObject& host;
  engine::Input& in;
};

TEST_F(OnScreenControlsTest, AJumpButtonHoldsActionFourAndSpaceAsStates) {
  auto& jump = control("JumpButton", ControlSignal::Action4, 1100, 100);
  jump.key = KeyCode::Space;
  touch({1150, 150});
  EXPECT_TRUE(in.activeDevice().action4.isPressed());
  // keyDown holds only in the frame of the press, while key() and the action stay on for as long
  // as the finger does.
  EXPECT_TRUE(in.keyDown(KeyCode::Space));
  rt.frame(0.02f);
  EXPECT_TRUE(in.activeDevice().action4.isPressed());  // still held: still pressed
  EXPECT_FALSE(in.keyDown(KeyCode::Space));
  EXPECT_TRUE(in.key(KeyCode::Space));
  lift();
  EXPECT_FALSE(in.activeDevice().action4.isPressed());
  EXPECT_TRUE(in.keyUp(KeyCode::Space));
}

TEST_F(OnScreenControlsTest, TheMoveStickDeflectsByThePointersOffsetFromItsCentre) {
  control("MoveStick", ControlSignal::DirectionStick, 100, 100);  // centre (150, 150), range 50
  // 25 pixels right of the centre over a range of 50 gives 0.5.
  touch({175, 150});
  EXPECT_FLOAT_EQ(in.activeDevice().direction.x, 0.5f);
  EXPECT_TRUE(in.activeDevice().direction.isPressed());
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
  // The offset is 250 pixels up, five times the range, so y is capped at 1. The finger is also
  // outside the widget, which shows that the press, not the current position, decides who owns it.
  touch({150, 400});  // dragged far above: full deflection, still owned by the stick
  EXPECT_FLOAT_EQ(in.activeDevice().direction.x, 0.0f);
  EXPECT_FLOAT_EQ(in.activeDevice().direction.y, 1.0f);
  lift();
  EXPECT_FALSE(in.activeDevice().direction.isPressed());
  EXPECT_EQ(in.activeDevice().direction.y, 0.0f);
}

TEST_F(OnScreenControlsTest, ModesHoldToggleAndPulse) {
  auto& sprint = control("Sprint", ControlSignal::Key, 0, 0);
  sprint.key = KeyCode::LeftShift;
  sprint.mode = engine::ControlMode::Toggle;
  auto& next = control("NextGun", ControlSignal::Axis, 200, 0);
  next.axis = "Mouse ScrollWheel";
  next.axisValue = 0.1f;
  next.mode = engine::ControlMode::Pulse;

  touch({50, 50});
  lift();
  // One more frame with no finger down shows that the toggle keeps the key on by itself.
  rt.frame(0.02f);
  EXPECT_TRUE(in.key(KeyCode::LeftShift));  // on until the next press
  touch({50, 50});
  // Checked before lift(), since the second press is what releases the key and keyUp lasts one
  // frame.
  EXPECT_TRUE(in.keyUp(KeyCode::LeftShift));
  lift();

  touch({250, 50});
  EXPECT_FLOAT_EQ(in.getAxisRaw("Mouse ScrollWheel"), 0.1f);
  rt.frame(0.02f);
  EXPECT_EQ(in.getAxisRaw("Mouse ScrollWheel"), 0.0f);  // one frame per press
}

TEST_F(OnScreenControlsTest, TheLookPadTurnsDragsIntoMouseAxes) {
  auto& look = control("LookPad", ControlSignal::MouseDrag, 600, 200);
  look.dragScale = 0.1f;
  // The first contact has no earlier position to measure from, so it gives no movement.
  touch({650, 250});
  EXPECT_EQ(in.getAxisRaw("Mouse X"), 0.0f);
  // The move is (20, -10) pixels, and a dragScale of 0.1 turns it into (2, -1).
  touch({670, 240});
  EXPECT_FLOAT_EQ(in.getAxisRaw("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Mouse Y"), -1.0f);
  rt.frame(0.02f);  // not moved this frame
  EXPECT_EQ(in.getAxisRaw("Mouse X"), 0.0f);
}

TEST_F(OnScreenControlsTest, HidingTheHostOrAControlLetsGoOfItsSignals) {
  control("FireButton", ControlSignal::Action1, 0, 0);
  auto& scope = control("ScopeButton", ControlSignal::MouseButton, 200, 0);
  scope.mouseButton = 1;
  pointer->setTouch(0, {50, 50});
  pointer->setTouch(1, {250, 50});
  rt.frame(0.02f);
  EXPECT_TRUE(in.activeDevice().action1.isPressed());
  EXPECT_TRUE(in.mouseButton(1));
  // Neither finger is lifted in this test, so a signal can end only because its control was
  // hidden.
  scope.object().setActive(false);
  rt.frame(0.02f);
  EXPECT_TRUE(in.activeDevice().action1.isPressed());
  EXPECT_FALSE(in.mouseButton(1));
  host.setActive(false);
  rt.frame(0.02f);
  EXPECT_FALSE(in.activeDevice().action1.isPressed());
}

}  // namespace

// On a machine with a keyboard the controls are the touch screen's: hidden (no signal, the mouse
// passes through them to what is below) until a finger touches, hidden again once a key, the mouse or
// a gamepad stick is used, while the host stays active all along.
TEST_F(OnScreenControlsTest, ControlsThatFollowUseShowOnTouchAndHideOnOtherDevices) {
  in.setTouchControlsFollowUse(true);
  // Sorting order -1 puts this canvas under the host's 0, and its widget also covers the point
  // (1050, 50) that the steps press.
  auto& below = canvas("Below", -1);
  widget(below, "Behind", 1000, 0, 200, 200);
  auto& fire = control("FireButton", ControlSignal::Action1, 1000, 0);
  // The steps run in order, and each starts from the state the one before it left; shown and
  // firing are what must hold after act.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool shown;
    bool firing;
  };
  auto key = [&] {
    pointer->tap(KeyCode::W);
    rt.frame(0.02f);
  };
  auto tapScreen = [&] {
    touch({1050, 50});
    lift();
  };
  auto moveMouse = [&] {
    pointer->moveMouse({3, 0});
    rt.frame(0.02f);
  };
  // Queues a whole input frame with the stick at full right, so the scripted pointer is not
  // involved.
  auto pushStick = [&] {
    engine::InputFrame f;
    f.device.direction.x = 1;
    pointer->queue(f);
    rt.frame(0.02f);
  };
  // A key hides the controls only when no finger is down: the same key leaves them shown during
  // the touch and hides them after the lift.
  const Step steps[] = {
      {"at the start", [] {}, false, false},
      {"the mouse pressed on the button",
       [&] {
         click({1050, 50});
       },
       false, false},
      {"a finger on the button",
       [&] {
         touch({1050, 50});
       },
       true, true},
      {"a key while the finger is down", key, true, true},
      {"the finger lifted", [&] { lift(); }, true, false},
      {"a key", key, false, false},
      {"a finger again", tapScreen, true, false},
      {"the mouse moved", moveMouse, false, false},
      {"a finger again", tapScreen, true, false},
      {"a gamepad stick", pushStick, false, false},
  };

  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(in.touchControlsShown(), s.shown) << s.what;
    EXPECT_EQ(engine::OnScreenControl::hides(fire.object()), !s.shown) << s.what;
    EXPECT_EQ(in.activeDevice().action1.isPressed(), s.firing) << s.what;
    EXPECT_TRUE(host.activeSelf()) << s.what;
  }
  const auto* hit = rt.service<engine::PointerRouter>().raycast({1050, 50});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Behind");  // hidden now: the mouse reaches what is below
}
