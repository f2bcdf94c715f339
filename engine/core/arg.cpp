/*
 * Converts a stored argument to the type a method wants: each getter tries its own type first,
 * then those it can convert, and otherwise gives zero, false, an empty string or null, so an empty
 * Arg needs no special case.
 */
#include "engine/core/arg.h"

#include <cstdlib>

namespace engine {

int Arg::asInt() const {
  if (auto* i = std::get_if<int>(&value)) return *i;
  // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  // Reads leading digits only: "12px" gives 12, "px" gives 0.
  if (auto* s = std::get_if<std::string>(&value)) return std::atoi(s->c_str());
  return 0;
}

float Arg::asFloat() const {
  if (auto* f = std::get_if<float>(&value)) return *f;
  if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
  if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0f : 0.0f;
  if (auto* s = std::get_if<std::string>(&value)) return std::strtof(s->c_str(), nullptr);
  return 0;
}

bool Arg::asBool() const {
  if (auto* b = std::get_if<bool>(&value)) return *b;
  if (auto* i = std::get_if<int>(&value)) return *i != 0;
  if (auto* f = std::get_if<float>(&value)) return *f != 0;
  return false;
}

std::string Arg::asString() const {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  return {};
}

SceneObject* Arg::asObject() const {
  if (auto* o = std::get_if<SceneObject*>(&value)) return *o;
  return nullptr;
}

}  // namespace engine
