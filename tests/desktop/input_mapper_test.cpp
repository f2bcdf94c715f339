/*
 * Feeds hand-made SDL events to a desktop::InputMapper and checks the engine::InputFrame it
 * produces. Each test starts with its own mapper, configures it if needed, passes events to
 * handle() one by one and then calls poll(), which turns what has gathered into keys, signals,
 * pointer data and touches. Held keys are mapper state, so the order of events and polls matters.
 * Bindings and screen size are set before the events that depend on them.
 */
#include "desktop/input_mapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

namespace {

using engine::KeyCode;

// Fills in the keycode but no scancode, so these tests depend on the mapper reading keysym.sym.
SDL_Event key(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  return e;
}

SDL_Event button(Uint8 b, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = b;
  e.button.x = x;
  e.button.y = y;
  return e;
}

bool held(const engine::InputFrame& f, KeyCode k) { return f.keys.test(static_cast<size_t>(k)); }

TEST(InputMapper, ActionsRaiseTheSignalsAndKeysTheGameReads) {
  const struct {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<KeyCode> keys;
    // Filled by position: in "R reloads" the second number is 1, so action2 is expected at 1 and
    // the other signals at 0.
    float a1, a2, a4, trigger, dirX, dirY;
  } cases[] = {
      {"W walks forward", {key(SDLK_w, true)}, {KeyCode::W}, 0, 0, 0, 0, 0, 1},
      {"up arrow walks forward as W", {key(SDLK_UP, true)}, {KeyCode::UpArrow, KeyCode::W}, 0, 0, 0, 0, 0, 1},
      {"A and D cancel", {key(SDLK_a, true), key(SDLK_d, true)}, {KeyCode::A, KeyCode::D}, 0, 0, 0, 0, 0, 0},
      {"left button fires", {button(SDL_BUTTON_LEFT, true, 5, 5)}, {KeyCode::Mouse0}, 1, 0, 0, 0, 0, 0},
      {"R reloads", {key(SDLK_r, true)}, {KeyCode::R}, 0, 1, 0, 0, 0, 0},
      {"Space jumps", {key(SDLK_SPACE, true)}, {KeyCode::Space}, 0, 0, 1, 0, 0, 0},
      {"left Shift sprints", {key(SDLK_LSHIFT, true)}, {KeyCode::LeftShift}, 0, 0, 0, 1, 0, 0},
      {"a released key is let go", {key(SDLK_w, true), key(SDLK_w, false)}, {}, 0, 0, 0, 0, 0, 0},
      {"E passes through", {key(SDLK_e, true)}, {KeyCode::E}, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    desktop::InputMapper m;
    for (const SDL_Event& e : c.events) m.handle(e);
    engine::InputFrame f;
    m.poll(f);
    // Together with the loop over c.keys this proves the exact set: the count rules out extra
    // keys, the loop rules out missing ones. The up arrow case must hold two, UpArrow and W.
    size_t count = 0;
    for (KeyCode k : engine::allKeyCodes()) count += held(f, k) ? 1 : 0;
    EXPECT_EQ(count, c.keys.size()) << c.what;
    for (KeyCode k : c.keys) EXPECT_TRUE(held(f, k)) << c.what << ": " << engine::keyName(k);
    EXPECT_EQ(f.device.action1.value, c.a1) << c.what;
    EXPECT_EQ(f.device.action2.value, c.a2) << c.what;
    EXPECT_EQ(f.device.action4.value, c.a4) << c.what;
    EXPECT_EQ(f.device.rightTrigger.value, c.trigger) << c.what;
    EXPECT_EQ(f.device.direction.x, c.dirX) << c.what;
    EXPECT_EQ(f.device.direction.y, c.dirY) << c.what;
  }
}

TEST(InputMapper, ReboundKeysStillRaiseTheGamesKey) {
  desktop::InputMapper m;
  const std::map<std::string, std::string> settings = {
      {"input.keys.Jump", "J"}, {"input.keys.Fire", "F, Nope"}, {"input.pad.Reload", "Z"}, {"input.keys.Use", "U"}};
  // A setting outside the map comes back as nullopt, and absence is not a problem: just the two
  // bad names are reported.
  const auto problems = m.applySettings([&](const std::string& k) -> std::optional<std::string> {
    auto it = settings.find(k);
    if (it == settings.end()) return std::nullopt;
    return it->second;
  });
  // An assertion, since the next lines index the list. The good name beside "Nope" stays in force,
  // as F firing shows below.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("input.keys.Fire: unknown key \"Nope\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("input.pad.Reload: unknown gamepad input \"Z\""), std::string::npos) << problems[1];

  m.handle(key(SDLK_j, true));
  m.handle(key(SDLK_f, true));
  m.handle(key(SDLK_u, true));
  m.handle(key(SDLK_SPACE, true));  // no longer bound: passes through as itself only
  engine::InputFrame f;
  m.poll(f);
  EXPECT_EQ(f.device.action4.value, 1) << "J jumps";
  EXPECT_TRUE(held(f, KeyCode::Space)) << "and holds the Space the weapon reads";
  EXPECT_EQ(f.device.action1.value, 1) << "F fires";
  EXPECT_TRUE(held(f, KeyCode::Mouse0));
  EXPECT_EQ(f.mouseButtons, 1u);
  EXPECT_TRUE(held(f, KeyCode::E)) << "U uses what the prompt shows";
}

TEST(InputMapper, PointerMotionLooksAndPositionsAreYUp) {
  desktop::InputMapper m;
  m.setScreenSize(800, 600);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 50;
  move.motion.xrel = 5;
  move.motion.yrel = -100;  // a big flick up
  m.handle(move);
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.fingerId = 4;
  touch.tfinger.x = 0.25f;
  touch.tfinger.y = 0.75f;
  m.handle(touch);

  engine::InputFrame f;
  m.poll(f);
  // SDL counts y down from the top, so with a height of 600 a y of 50 becomes 550.
  EXPECT_EQ(f.mousePosition, engine::Vec2(100, 550));
  EXPECT_EQ(f.mouseDelta, engine::Vec2(5, 100));
  EXPECT_FLOAT_EQ(f.device.rightStick.x, 5 * m.bindings().mouseLook);
  // The upward motion of -100 turns into +100, and its scaled value is cut to 1.
  EXPECT_EQ(f.device.rightStick.y, 1) << "a stick cannot go past full deflection";
  ASSERT_EQ(f.touches.size(), 1u);
  EXPECT_EQ(f.touches[0].id, 4);
  // Finger positions are fractions of the screen: 0.25 * 800 = 200 and (1 - 0.75) * 600 = 150.
  EXPECT_EQ(f.touches[0].position, engine::Vec2(200, 150));

  m.poll(f);
  EXPECT_EQ(f.mouseDelta, engine::Vec2(0, 0)) << "motion is reported once";
  EXPECT_EQ(f.device.rightStick.x, 0);
}

}  // namespace
