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

#define GW_KEY_CODES(X)                                                                                    \
  X(None) X(Backspace) X(Tab) X(Clear) X(Return) X(Pause) X(Escape) X(Space) X(Exclaim) X(DoubleQuote)     \
  X(Hash) X(Dollar) X(Ampersand) X(Quote) X(LeftParen) X(RightParen) X(Asterisk) X(Plus) X(Comma) X(Minus) \
  X(Period) X(Slash) X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7)       \
  X(Alpha8) X(Alpha9) X(Colon) X(Semicolon) X(Less) X(Equals) X(Greater) X(Question) X(At)                 \
  X(LeftBracket) X(Backslash) X(RightBracket) X(Caret) X(Underscore) X(BackQuote) X(A) X(B) X(C) X(D) X(E) \
  X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) \
  X(Delete) X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7)       \
  X(Keypad8) X(Keypad9) X(KeypadPeriod) X(KeypadDivide) X(KeypadMultiply) X(KeypadMinus) X(KeypadPlus)     \
  X(KeypadEnter) X(KeypadEquals) X(UpArrow) X(DownArrow) X(RightArrow) X(LeftArrow) X(Insert) X(Home)      \
  X(End) X(PageUp) X(PageDown) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)  \
  X(Numlock) X(CapsLock) X(ScrollLock) X(RightShift) X(LeftShift) X(RightControl) X(LeftControl)           \
  X(RightAlt) X(LeftAlt) X(LeftCommand) X(RightCommand) X(Menu) X(Mouse0) X(Mouse1) X(Mouse2) X(Mouse3)   \
  X(Mouse4) X(Mouse5) X(Mouse6)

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
