/*
 * Stores named float and colour values in vectors that are searched from the front for an exact
 * name. Material answers "_Color" from its own field and passes other names on to NamedValues,
 * while MaterialPropertyBlock wraps the same storage and takes a new revision number with each
 * change.
 */
#include "engine/fx/material.h"

#include <algorithm>

#include "engine/core/builder.h"

namespace engine {

GW_DEFINE_TYPE(NamedFloat) {
  t.field("name", &NamedFloat::name);
  t.field("value", &NamedFloat::value);
}

GW_DEFINE_TYPE(NamedColor) {
  t.field("name", &NamedColor::name);
  t.field("value", &NamedColor::value);
}

GW_DEFINE_TYPE(Material) {
  t.field("shader", &Material::shader);
  t.field("color", &Material::color);
  t.field("texture", &Material::texture);
  t.field("textureScale", &Material::textureScale);
  t.field("floats", &NamedValues::floats);
  t.field("colors", &NamedValues::colors);
}

namespace {
constexpr std::string_view kColor = "_Color";

// The pointer leads into the list itself, so it must not be kept across an insertion.
template <class V>
auto* findNamed(V& list, std::string_view name) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
  return it == list.end() ? nullptr : &*it;
}
}  // namespace

bool NamedValues::hasFloat(std::string_view name) const { return findNamed(floats, name) != nullptr; }

float NamedValues::getFloat(std::string_view name) const {
  const NamedFloat* f = findNamed(floats, name);
  return f ? f->value : 0.0f;
}

void NamedValues::setFloat(std::string_view name, float value) {
  if (NamedFloat* f = findNamed(floats, name)) {
    f->value = value;
  } else {
    // Appending after a failed search keeps names unique. In a list filled elsewhere with a
    // repeated name, the first entry is the one read and updated.
    floats.push_back({std::string(name), value});
  }
}

bool NamedValues::hasColor(std::string_view name) const { return findNamed(colors, name) != nullptr; }

Color NamedValues::getColor(std::string_view name) const {
  const NamedColor* c = findNamed(colors, name);
  return c ? c->value : colors::clear;
}

void NamedValues::setColor(std::string_view name, const Color& value) {
  if (NamedColor* c = findNamed(colors, name)) {
    c->value = value;
  } else {
    colors.push_back({std::string(name), value});
  }
}

// The three colour methods hide the base versions, which are not virtual: called through a
// NamedValues reference, "_Color" is looked up in the list instead.
bool Material::hasColor(std::string_view name) const { return name == kColor || NamedValues::hasColor(name); }

Color Material::getColor(std::string_view name) const { return name == kColor ? color : NamedValues::getColor(name); }

void Material::setColor(std::string_view name, const Color& value) {
  if (name == kColor) {
    color = value;
  } else {
    NamedValues::setColor(name, value);
  }
}

void MaterialPropertyBlock::clear() {
  values_.floats.clear();
  values_.colors.clear();
  changed();
}

void MaterialPropertyBlock::setFloat(std::string_view name, float value) {
  values_.setFloat(name, value);
  changed();
}

void MaterialPropertyBlock::setColor(std::string_view name, const Color& value) {
  values_.setColor(name, value);
  changed();
}

void MaterialPropertyBlock::changed() {
  static uint64_t lastRevision = 0;  // blocks change on the main thread only
  // One counter serves all blocks, so two non-zero revisions match only through copying. Setting a
  // value equal to the old one still takes a new number.
  revision_ = ++lastRevision;
}

}  // namespace engine
