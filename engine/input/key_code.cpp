/*
 * Converts between key codes, their names and mouse button numbers, using tables built at compile
 * time from the same key list as the enum.
 */
#include "engine/input/key_code.h"

#include <array>

namespace engine {
namespace {

// Expands in enum order, so a code's integer value is its index here.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define GW_KEY_NAME(name) #name,
    GW_KEY_CODES(GW_KEY_NAME)
#undef GW_KEY_NAME
};

// Shifted by one to leave out None: slot 0 holds code 1, Backspace.
constexpr std::array<KeyCode, kKeyCodeCount - 1> kAll = [] {
  std::array<KeyCode, kKeyCodeCount - 1> all{};
  for (int i = 1; i < kKeyCodeCount; ++i) all[static_cast<size_t>(i - 1)] = static_cast<KeyCode>(i);
  return all;
}();

}  // namespace

std::string_view keyName(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  // A negative code turns into a huge index, so it also ends up as "None".
  return i < kNames.size() ? kNames[i] : std::string_view("None");
}

std::optional<KeyCode> keyFromName(std::string_view name) {
  // The name "None" is found too and gives KeyCode::None, not an empty result.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  return std::nullopt;
}

std::span<const KeyCode> allKeyCodes() { return kAll; }

int mouseButtonOf(KeyCode key) {
  const int k = static_cast<int>(key);
  const int first = static_cast<int>(KeyCode::Mouse0);
  return k >= first && k < first + kMouseButtonCount ? k - first : -1;
}

std::vector<std::pair<std::string, int>> EnumNames<KeyCode>::values() {
  std::vector<std::pair<std::string, int>> out;
  out.reserve(kNames.size());
  for (size_t i = 0; i < kNames.size(); ++i) out.emplace_back(std::string(kNames[i]), static_cast<int>(i));
  return out;
}

}  // namespace engine
