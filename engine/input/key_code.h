#pragma once
// Key codes in a stable enumeration: the order is the order in which "every key code" is walked, and each
// code has one name, as prompts spell it ("E", "Space", "LeftShift", "Alpha0", "Keypad0"). The mouse
// buttons are key codes too (Mouse0 is held while mouse button 0 is).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// clang-format off
#define GW_KEY_CODES(KC)                                                                                   \
  KC(None) KC(Backspace) KC(Tab) KC(Clear) KC(Return) KC(Pause) KC(Escape) KC(Space) KC(Exclaim)           \
  KC(DoubleQuote) KC(Hash) KC(Dollar) KC(Ampersand) KC(Quote) KC(LeftParen) KC(RightParen) KC(Asterisk)    \
  KC(Plus) KC(Comma) KC(Minus) KC(Period) KC(Slash) KC(Alpha0) KC(Alpha1) KC(Alpha2) KC(Alpha3)            \
  KC(Alpha4) KC(Alpha5) KC(Alpha6) KC(Alpha7) KC(Alpha8) KC(Alpha9) KC(Colon) KC(Semicolon) KC(Less)       \
  KC(Equals) KC(Greater) KC(Question) KC(At) KC(LeftBracket) KC(Backslash) KC(RightBracket) KC(Caret)      \
  KC(Underscore) KC(BackQuote) KC(A) KC(B) KC(C) KC(D) KC(E) KC(F) KC(G) KC(H) KC(I) KC(J) KC(K) KC(L)     \
  KC(M) KC(N) KC(O) KC(P) KC(Q) KC(R) KC(S) KC(T) KC(U) KC(V) KC(W) KC(X) KC(Y) KC(Z) KC(Delete)           \
  KC(Keypad0) KC(Keypad1) KC(Keypad2) KC(Keypad3) KC(Keypad4) KC(Keypad5) KC(Keypad6) KC(Keypad7)          \
  KC(Keypad8) KC(Keypad9) KC(KeypadPeriod) KC(KeypadDivide) KC(KeypadMultiply) KC(KeypadMinus)             \
  KC(KeypadPlus) KC(KeypadEnter) KC(KeypadEquals) KC(UpArrow) KC(DownArrow) KC(RightArrow)                 \
  KC(LeftArrow) KC(Insert) KC(Home) KC(End) KC(PageUp) KC(PageDown) KC(F1) KC(F2) KC(F3) KC(F4) KC(F5)     \
  KC(F6) KC(F7) KC(F8) KC(F9) KC(F10) KC(F11) KC(F12) KC(Numlock) KC(CapsLock) KC(ScrollLock)              \
  KC(RightShift) KC(LeftShift) KC(RightControl) KC(LeftControl) KC(RightAlt) KC(LeftAlt)                   \
  KC(LeftCommand) KC(RightCommand) KC(Menu) KC(Mouse0) KC(Mouse1) KC(Mouse2) KC(Mouse3) KC(Mouse4)         \
  KC(Mouse5) KC(Mouse6)
// clang-format on

namespace engine {

enum class KeyCode : int {
#define GW_KEY_ENUM(name) name,
  GW_KEY_CODES(GW_KEY_ENUM)
#undef GW_KEY_ENUM
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse6) + 1;
inline constexpr int kMouseButtonCount = 7;

std::string_view keyName(KeyCode key);
// The code with this exact name, if any.
std::optional<KeyCode> keyFromName(std::string_view name);
// Every code, in enumeration order (None excluded).
std::span<const KeyCode> allKeyCodes();
// Mouse0..Mouse6 map to mouse buttons 0..6; -1 for other keys.
int mouseButtonOf(KeyCode key);

// Scene data names key codes by their names.
template <class E>
struct EnumNames;
template <>
struct EnumNames<KeyCode> {
  static std::vector<std::pair<std::string, int>> values();
};

}  // namespace engine
