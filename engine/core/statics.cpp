/*
 * Keeps the reset callbacks in a function-local static, which is built on first use, whatever the
 * order of static initialization.
 */
#include "engine/core/statics.h"

#include <vector>

namespace engine::statics {
namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void addReset(std::function<void()> reset) {
  reset();
  resets().push_back(std::move(reset));
}

void resetAll() {
  for (auto& r : resets()) r();
}

}  // namespace engine::statics
