#include "engine/render/internal/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine::render_internal {
namespace {

// Draws in the icon's own square: (0, 0) its top-left, (1, 1) its bottom-right.
class IconPen {
 public:
  IconPen(Vec2 min, Vec2 max, const Color& tint, DrawList& out) : tint_(tint), out_(out) {
    side_ = std::min(max.x - min.x, max.y - min.y);
    origin_ = (min + max) * 0.5f - Vec2(side_, side_) * 0.5f;
  }

  void rect(Vec2 a, Vec2 b, const Color& c) {
    UiItem& it = out_.ui.emplace_back();
    it.kind = UiItem::Kind::Rect;
    it.color = tinted(c);
    it.a = at(a);
    it.b = at(b);
  }
  // A convex polygon, its points in order round it.
  void polygon(std::initializer_list<Vec2> points, const Color& c) {
    UiItem& it = out_.ui.emplace_back();
    it.kind = points.size() == 4 ? UiItem::Kind::Quad : UiItem::Kind::Polygon;
    it.color = tinted(c);
    it.first = static_cast<uint32_t>(out_.uiPoints.size());
    it.count = static_cast<uint32_t>(points.size());
    for (Vec2 p : points) out_.uiPoints.push_back(at(p));
  }
  void circle(Vec2 centre, float radius, const Color& c) {
    UiItem& it = out_.ui.emplace_back();
    it.kind = UiItem::Kind::Circle;
    it.color = tinted(c);
    it.a = at(centre);
    it.b = {radius * side_, 0};
  }

 private:
  Vec2 at(Vec2 p) const { return origin_ + p * side_; }
  Color tinted(const Color& c) const { return {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a}; }
  Color tint_;
  DrawList& out_;
  Vec2 origin_{0, 0};
  float side_ = 0;
};

void ammo(IconPen& pen) {
  const Color brass{0.86f, 0.69f, 0.32f, 1}, rim{0.6f, 0.46f, 0.18f, 1}, copper{0.8f, 0.46f, 0.24f, 1},
      shine{1, 0.92f, 0.65f, 0.7f};
  for (int k = 0; k < 3; ++k) {
    const float cx = 0.2f + 0.3f * static_cast<float>(k), x0 = cx - 0.1f, x1 = cx + 0.1f;
    pen.polygon(
        {{x0, 0.42f}, {x0, 0.3f}, {cx - 0.06f, 0.16f}, {cx, 0.08f}, {cx + 0.06f, 0.16f}, {x1, 0.3f}, {x1, 0.42f}},
        copper);
    pen.rect({x0, 0.42f}, {x1, 0.91f}, brass);
    pen.rect({x0 - 0.02f, 0.89f}, {x1 + 0.02f, 0.98f}, rim);
    pen.rect({x0 + 0.03f, 0.46f}, {x0 + 0.06f, 0.86f}, shine);
  }
}

void lock(IconPen& pen) {
  const Color steel{0.78f, 0.8f, 0.84f, 1}, edge{0.3f, 0.22f, 0.08f, 1}, gold{0.92f, 0.74f, 0.26f, 1},
      hole{0.12f, 0.09f, 0.05f, 1};
  // The shackle: an arch of short straight pieces, its legs down into the body.
  constexpr int kPieces = 10;
  constexpr float kPi = 3.14159265f, cy = 0.42f, outer = 0.26f, inner = 0.16f;
  for (int i = 0; i < kPieces; ++i) {
    const float a0 = kPi * static_cast<float>(i) / kPieces, a1 = kPi * static_cast<float>(i + 1) / kPieces;
    auto on = [&](float r, float a) { return Vec2(0.5f + r * std::cos(a), cy - r * std::sin(a)); };
    pen.polygon({on(outer, a0), on(outer, a1), on(inner, a1), on(inner, a0)}, steel);
  }
  pen.rect({0.5f - outer, cy}, {0.5f - inner, 0.5f}, steel);
  pen.rect({0.5f + inner, cy}, {0.5f + outer, 0.5f}, steel);
  pen.rect({0.16f, 0.46f}, {0.84f, 0.97f}, edge);
  pen.rect({0.19f, 0.49f}, {0.81f, 0.94f}, gold);
  pen.circle({0.5f, 0.65f}, 0.07f, hole);
  pen.polygon({{0.47f, 0.66f}, {0.53f, 0.66f}, {0.55f, 0.84f}, {0.45f, 0.84f}}, hole);
}

}  // namespace

bool appendIcon(std::string_view sprite, Vec2 min, Vec2 max, const Color& tint, DrawList& out) {
  void (*draw)(IconPen&) = sprite == "Icon/Ammo" ? ammo : sprite == "Icon/Lock" ? lock : nullptr;
  if (!draw) return false;
  IconPen pen(min, max, tint, out);
  draw(pen);
  return true;
}

}  // namespace engine::render_internal
