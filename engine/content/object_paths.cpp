/*
 * Finds objects and components inside an object tree from text, as template overrides need.
 * descend splits a path with segments and goes down one child at a time through childNamed, which
 * takes a segment as an index or else as a name.
 */
#include "engine/content/internal/object_paths.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/type.h"

namespace engine::contentread {

// "a/b" gives "a" and "b", "a/" gives "a" and an empty segment, and an empty path gives one empty
// segment. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// "#12" gives 12; "#" and "#1x" give -1 and are then treated as names. The limit is tested before
// each multiplication, so the value stays at or below 10000009 and cannot overflow.
long indexSegment(std::string_view segment) {
  if (segment.size() < 2 || segment.front() != '#') return -1;
  long index = 0;
  for (char ch : segment.substr(1)) {
    if (ch < '0' || ch > '9' || index > 1000000) return -1;
    index = index * 10 + (ch - '0');
  }
  return index;
}

SceneObject* childNamed(const SceneObject& parent, std::string_view segment) {
  // The index form comes first, so a child really named "#0" is not found by that name.
  if (const long index = indexSegment(segment); index >= 0) return parent.child(static_cast<size_t>(index));
  for (const auto& c : parent.children())
    if (c->name() == segment) return c.get();
  return nullptr;
}

SceneObject* descend(SceneObject* start, std::string_view path) {
  if (path.empty() || path == ".") return start;
  for (std::string_view seg : segments(path)) {
    if (!start) return nullptr;
    start = childNamed(*start, seg);
  }
  return start;
}

Component* componentOfType(const SceneObject& o, std::string_view typeName) {
  const TypeInfo* wanted = types::find(typeName);
  if (!wanted) return nullptr;
  // Derived types count, so a base type's name finds the first component that derives from it.
  for (const auto& c : o.components())
    if (c->type() && c->type()->derivesFrom(*wanted)) return c.get();
  return nullptr;
}

std::string componentNames(const SceneObject& o) {
  std::string out;
  for (const auto& c : o.components()) out += (out.empty() ? "" : ", ") + (c->type() ? c->type()->name : "?");
  return out.empty() ? "it has none" : "it has " + out;
}

}  // namespace engine::contentread
