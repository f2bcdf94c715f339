/*
 * Fixed tables, indexed by enum value, give the names of actions and gamepad inputs and the key
 * the game reads for an action. A Bindings starts from defaults() and is then overridden in place
 * by apply(), which asks the caller's function for one text per action and device, splits it at
 * commas and looks the names up. Text that can't be read becomes a message in the returned list
 * and doesn't stop the remaining settings.
 */
#include "desktop/bindings.h"

#include <cstdlib>

namespace desktop {
namespace {

using engine::KeyCode;

// Must stay in the order of the Action enum, since actionName() indexes it by the enum's value.
// The names are also the last part of the setting keys that apply() asks for, so renaming one here
// renames its settings.
constexpr std::array<std::string_view, kActionCount> kActionNames = {
    "MoveForward", "MoveBack", "MoveLeft", "MoveRight", "Fire",    "Zoom",   "Reload", "Sprint",
    "Jump",        "Crouch",   "Grenade",  "AltMode",   "PutAway", "Switch", "Back",   "Use"};

constexpr std::array<std::string_view, kPadInputCount> kPadNames = {"A",
                                                                    "B",
                                                                    "X",
                                                                    "Y",
                                                                    "Back",
                                                                    "Start",
                                                                    "LeftStick",
                                                                    "RightStick",
                                                                    "LeftShoulder",
                                                                    "RightShoulder",
                                                                    "DpadUp",
                                                                    "DpadDown",
                                                                    "DpadLeft",
                                                                    "DpadRight",
                                                                    "LeftTrigger",
                                                                    "RightTrigger"};

// Also in the order of Action. None, in the place of Switch, tells the input mapper that there is
// no key to raise.
constexpr std::array<KeyCode, kActionCount> kGameKeys = {
    KeyCode::W,      KeyCode::S,         KeyCode::A,      KeyCode::D, KeyCode::Mouse0, KeyCode::Mouse1,
    KeyCode::R,      KeyCode::LeftShift, KeyCode::Space,  KeyCode::C, KeyCode::G,      KeyCode::X,
    KeyCode::Alpha0, KeyCode::None,      KeyCode::Escape, KeyCode::E};

// Splits "a, b,c" into trimmed names.
std::vector<std::string> splitNames(const std::string& text) {
  // Empty parts are dropped: "W, ,E" gives "W" and "E", and a text of blanks gives an empty list.
  // The loop runs while start is at most the size, so a trailing comma costs one more round with
  // an empty part: for "a," start goes 0, 2, 3 and the loop ends.
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    const auto first = part.find_first_not_of(" \t");
    const auto last = part.find_last_not_of(" \t");
    if (first != std::string::npos) out.push_back(part.substr(first, last - first + 1));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string_view actionName(Action a) { return kActionNames[static_cast<size_t>(a)]; }
std::string_view padInputName(PadInput p) { return kPadNames[static_cast<size_t>(p)]; }

// A linear search by exact, case-sensitive name: "DpadUp" is found, "dpadup" is not.
std::optional<PadInput> padInputFromName(std::string_view name) {
  for (int i = 0; i < kPadInputCount; ++i) {
    if (kPadNames[static_cast<size_t>(i)] == name) return static_cast<PadInput>(i);
  }
  return std::nullopt;
}

KeyCode gameKey(Action a) { return kGameKeys[static_cast<size_t>(a)]; }

Bindings Bindings::defaults() {
  Bindings b;
  // Replaces both lists of the action, so a second call for the same action would drop what the
  // first one set.
  auto set = [&](Action a, std::vector<KeyCode> keys, std::vector<PadInput> pad) {
    b.keys[static_cast<size_t>(a)] = std::move(keys);
    b.pad[static_cast<size_t>(a)] = std::move(pad);
  };
  set(Action::MoveForward, {KeyCode::W, KeyCode::UpArrow}, {PadInput::DpadUp});
  set(Action::MoveBack, {KeyCode::S, KeyCode::DownArrow}, {PadInput::DpadDown});
  set(Action::MoveLeft, {KeyCode::A, KeyCode::LeftArrow}, {PadInput::DpadLeft});
  set(Action::MoveRight, {KeyCode::D, KeyCode::RightArrow}, {PadInput::DpadRight});
  set(Action::Fire, {KeyCode::Mouse0}, {PadInput::RightTrigger});
  set(Action::Zoom, {KeyCode::Mouse1}, {PadInput::RightShoulder});
  set(Action::Reload, {KeyCode::R}, {PadInput::X});
  set(Action::Sprint, {KeyCode::LeftShift}, {PadInput::LeftTrigger, PadInput::LeftStick});
  set(Action::Jump, {KeyCode::Space}, {PadInput::A});
  set(Action::Crouch, {KeyCode::C}, {PadInput::B});
  set(Action::Grenade, {KeyCode::G}, {PadInput::LeftShoulder});
  set(Action::AltMode, {KeyCode::X}, {PadInput::RightStick});
  set(Action::PutAway, {KeyCode::Alpha0, KeyCode::Keypad0}, {});
  set(Action::Switch, {KeyCode::Q}, {PadInput::Y});
  set(Action::Back, {KeyCode::Escape}, {PadInput::Back, PadInput::Start});
  // The gamepad's X reloads and uses what the prompt shows (doors, items, ammunition boxes): a gamepad
  // has no button left for it alone.
  set(Action::Use, {KeyCode::E}, {PadInput::X});
  return b;
}

// An action whose setting is absent keeps its present binding, so this can run on top of
// defaults() or of an earlier apply(). Keys and gamepad inputs are separate settings: overriding
// one leaves the other as it was.
std::vector<std::string> Bindings::apply(const std::function<std::optional<std::string>(const std::string&)>& setting) {
  std::vector<std::string> problems;
  for (int i = 0; i < kActionCount; ++i) {
    const std::string name(kActionNames[static_cast<size_t>(i)]);
    if (auto text = setting("input.keys." + name)) {
      std::vector<KeyCode> keyList;
      for (const std::string& k : splitNames(*text)) {
        // A name that maps to None is reported like an unknown one, so None can't get into a key
        // list.
        if (auto code = engine::keyFromName(k); code && *code != KeyCode::None) {
          keyList.push_back(*code);
        } else {
          problems.push_back("input.keys." + name + ": unknown key \"" + k + "\"");
        }
      }
      // The new list replaces the old one even when it came out empty. A setting with no usable
      // name therefore leaves the action without a key, which is also how a binding can be
      // removed.
      keys[static_cast<size_t>(i)] = std::move(keyList);
    }
    if (auto text = setting("input.pad." + name)) {
      std::vector<PadInput> padList;
      for (const std::string& p : splitNames(*text)) {
        if (auto input = padInputFromName(p)) {
          padList.push_back(*input);
        } else {
          problems.push_back("input.pad." + name + ": unknown gamepad input \"" + p + "\"");
        }
      }
      pad[static_cast<size_t>(i)] = std::move(padList);
    }
  }
  if (auto text = setting("input.mouseLook")) {
    char* end = nullptr;
    const float v = std::strtof(text->c_str(), &end);
    // The whole text must be a number: end equal to the start means nothing was read, and a
    // character left at end means trailing text, so "0.08x" is refused. Zero, negative values and
    // NaN fail v > 0, and the old mouseLook then stays.
    if (end != text->c_str() && *end == '\0' && v > 0) {
      mouseLook = v;
    } else {
      problems.push_back("input.mouseLook: expected a positive number, got \"" + *text + "\"");
    }
  }
  return problems;
}

}  // namespace desktop
