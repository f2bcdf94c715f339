// The key enumeration: stable order and names.
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::KeyCode;

TEST(KeyCodes, HaveTheNamesPromptsShow) {
  const std::pair<KeyCode, const char*> cases[] = {
      {KeyCode::E, "E"},
      {KeyCode::F, "F"},
      {KeyCode::Space, "Space"},
      {KeyCode::LeftShift, "LeftShift"},
      {KeyCode::Escape, "Escape"},
      {KeyCode::Alpha0, "Alpha0"},
      {KeyCode::Keypad0, "Keypad0"},
      {KeyCode::Tab, "Tab"},
      {KeyCode::UpArrow, "UpArrow"},
      {KeyCode::Mouse0, "Mouse0"},
      {KeyCode::X, "X"},
      {KeyCode::K, "K"},
  };
  // Each pair is checked in both directions, so a key whose name is right but whose lookup is
  // missing still fails.
  for (const auto& [key, name] : cases) {
    EXPECT_EQ(engine::keyName(key), name);
    EXPECT_EQ(engine::keyFromName(name), key);
  }
  // Lookup is case-sensitive, and an unknown name gives nullopt, not some default key.
  EXPECT_EQ(engine::keyFromName("e"), std::nullopt);
}

TEST(KeyCodes, AreWalkedInEnumerationOrderWithUniqueNames) {
  auto all = engine::allKeyCodes();
  // The walk holds one entry fewer than kKeyCodeCount. This is an ASSERT because front() and
  // back() below need a list that is not empty.
  ASSERT_EQ(all.size(), static_cast<size_t>(engine::kKeyCodeCount - 1));
  EXPECT_EQ(all.front(), KeyCode::Backspace);
  EXPECT_EQ(all.back(), KeyCode::Mouse6);
  for (size_t i = 0; i < all.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(static_cast<int>(all[i - 1]), static_cast<int>(all[i]));
    }
    // The round trip proves the names unique: if two keys shared a name, the lookup could return
    // only one of them and the other would fail.
    EXPECT_EQ(engine::keyFromName(engine::keyName(all[i])), all[i]) << engine::keyName(all[i]);
  }
  EXPECT_LT(static_cast<int>(KeyCode::A), static_cast<int>(KeyCode::E));
  EXPECT_LT(static_cast<int>(KeyCode::Z), static_cast<int>(KeyCode::Mouse0));
}

}  // namespace
