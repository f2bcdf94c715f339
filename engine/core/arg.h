#pragma once
// The one optional argument of a method called by name (animation events, buttons, event lists).
#include <string>
#include <variant>

namespace engine {

class SceneObject;

struct Arg {
  std::variant<std::monostate, int, float, std::string, bool, SceneObject*> value;

  Arg() = default;
  Arg(int v) : value(v) {}                       // NOLINT(google-explicit-constructor)
  Arg(float v) : value(v) {}                     // NOLINT(google-explicit-constructor)
  Arg(std::string v) : value(std::move(v)) {}    // NOLINT(google-explicit-constructor)
  Arg(const char* v) : value(std::string(v)) {}  // NOLINT(google-explicit-constructor)
  Arg(bool v) : value(v) {}                      // NOLINT(google-explicit-constructor)
  Arg(SceneObject* v) : value(v) {}              // NOLINT(google-explicit-constructor)

  bool empty() const { return std::holds_alternative<std::monostate>(value); }
  int asInt() const;
  float asFloat() const;
  bool asBool() const;
  std::string asString() const;
  SceneObject* asObject() const;
};

enum class ArgKind { None, Int, Float, String, Bool, Object };

}  // namespace engine
