/*
 * Copies object hierarchies in two passes, then puts the copy under a parent or into the running
 * scene. cloneTree() builds the objects and components and notes each source with its copy in a
 * CopyContext; cloneDetached() then copies the reflected fields. The copy stays detached until
 * place() hands it over, so its pose can be set beforehand.
 */
#include "engine/core/template.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/type.h"

namespace engine {

Template::Template(std::unique_ptr<SceneObject> root) : root_(std::move(root)) {
  if (root_) setAssetName(root_->name());
}

namespace {

struct ComponentPair {
  const Component* source;
  Component* copy;
};

std::unique_ptr<SceneObject> cloneTree(const SceneObject& src, CopyContext& ctx, std::vector<ComponentPair>& pairs) {
  auto dst = SceneObject::createDetached(src.name());
  dst->setTag(src.tag());
  dst->setLayer(src.layer());
  dst->setActiveSelfDetached(src.activeSelf());
  dst->transform().setLocalPosition(src.transform().localPosition());
  dst->transform().setLocalRotation(src.transform().localRotation());
  dst->transform().setLocalScale(src.transform().localScale());
  ctx.remap[&src] = dst.get();
  ctx.remap[&src.transform()] = &dst->transform();
  for (const auto& c : src.components()) {
    const TypeInfo* type = c->type();
    // A skipped component gets no pair, which is why cloneDetached() can dereference type() for
    // each pair without a check.
    if (!type || !type->addTo) {
      log::error("cannot copy a component of " + src.name() + " that has no reflected type");
      continue;
    }
    Component* copy = type->addTo(*dst);
    copy->setEnabled(c->enabled());
    ctx.remap[c.get()] = copy;
    pairs.push_back({c.get(), copy});
  }
  for (const auto& child : src.children()) dst->adoptChild(cloneTree(*child, ctx, pairs));
  return dst;
}

}  // namespace

std::unique_ptr<SceneObject> SceneObject::cloneDetached() const {
  CopyContext ctx;
  std::vector<ComponentPair> pairs;
  auto root = cloneTree(*this, ctx, pairs);
  // Runs after the whole tree is built: a field may refer to an object that comes later in the
  // tree, and its copy must already be in ctx.remap.
  for (const auto& p : pairs) {
    const TypeInfo& type = *p.source->type();
    copyFields(type, type.fromComponent(p.copy), type.fromComponent(const_cast<Component*>(p.source)), ctx);
  }
  return root;
}

namespace {
SceneObject& place(std::unique_ptr<SceneObject> copy, SceneObject* parent) {
  if (parent) return parent->adoptChild(std::move(copy));
  return Runtime::current().scene().adopt(std::move(copy));
}
}  // namespace

SceneObject& instantiate(const SceneObject& source, SceneObject* parent) {
  return place(source.cloneDetached(), parent);
}

SceneObject& instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation, SceneObject* parent) {
  auto copy = source.cloneDetached();
  // Place the pose before the hooks start, so that creation hooks see where the copy stands.
  if (parent) {
    // The pose is given in world space: under an unrotated, unscaled parent at (10, 0, 0),
    // position (12, 0, 0) becomes local (2, 0, 0). The source's local scale is kept.
    copy->transform().setLocalPosition(parent->transform().inverseTransformPoint(position));
    copy->transform().setLocalRotation(glm::inverse(parent->transform().rotation()) * rotation);
  } else {
    copy->transform().setLocalPosition(position);
    copy->transform().setLocalRotation(rotation);
  }
  return place(std::move(copy), parent);
}

}  // namespace engine
