/*
 * Keeps one bit per layer; a default-constructed mask contains them all.
 */
#pragma once
#include <cstdint>

namespace engine {

// A set of the 32 physics layers.
struct LayerMask {
  uint32_t bits = 0xffffffffu;
  // The range test must precede the shift, since shifting by a negative count or by 32 is
  // undefined.
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static LayerMask of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  static LayerMask none() { return {0u}; }
  static LayerMask everything() { return {0xffffffffu}; }
  friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

}  // namespace engine
