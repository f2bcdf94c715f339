/*
 * Finds a sprite name in a fixed table and appends that icon to the draw list as flat rectangles,
 * polygons and circles. The table entry gives the width-to-height ratio and a drawing function; a
 * pen built from them turns the function's icon coordinates into window pixels and applies the
 * tint. Shapes are painted in the order they are appended, so the order of calls in a drawing
 * function decides which part covers which.
 */
#include "engine/render/internal/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine::render_internal {
namespace {

// Draws in the icon's own box, `aspect` times as wide as it is high, fitted into the middle of the
// widget: (0, 0) its top-left, (aspect, 1) its bottom-right.
class IconPen {
 public:
  // `side_` is the icon's height in pixels and the scale for both axes, so nothing is stretched. A
  // 300 x 60 box with aspect 3 gives min(100, 60) = 60: the icon is 180 x 60 and starts 60 pixels
  // in from the left.
  IconPen(Vec2 min, Vec2 max, float aspect, const Color& tint, DrawList& out) : tint_(tint), out_(out) {
    side_ = std::min((max.x - min.x) / aspect, max.y - min.y);
    origin_ = (min + max) * 0.5f - Vec2(side_ * aspect, side_) * 0.5f;
  }

  // `a` has to be the top-left and `b` the bottom-right, as a Rect item takes its min and max
  // corners.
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
    // Only convex outlines fit either kind, so a drawing function splits a hollow or bent shape
    // into several calls.
    it.kind = points.size() == 4 ? UiItem::Kind::Quad : UiItem::Kind::Polygon;
    it.color = tinted(c);
    // Read before the points are pushed, so that it indexes the first of them.
    it.first = static_cast<uint32_t>(out_.uiPoints.size());
    it.count = static_cast<uint32_t>(points.size());
    for (Vec2 p : points) out_.uiPoints.push_back(at(p));
  }
  void circle(Vec2 centre, float radius, const Color& c) {
    UiItem& it = out_.ui.emplace_back();
    it.kind = UiItem::Kind::Circle;
    it.color = tinted(c);
    it.a = at(centre);
    // A radius is a length, so it is scaled but not moved by the origin.
    it.b = {radius * side_, 0};
  }

 private:
  Vec2 at(Vec2 p) const { return origin_ + p * side_; }
  // Alpha is multiplied as well: a 0.7 highlight under a tint of alpha 0.5 comes out at 0.35.
  Color tinted(const Color& c) const { return {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a}; }
  Color tint_;
  DrawList& out_;
  Vec2 origin_{0, 0};
  float side_ = 0;
};

// The centres lie at 0.2, 0.5 and 0.8. For the last one the case runs from 0.7 to 0.9 and the rim
// from 0.68 to 0.92, which leaves a gap to its neighbour. The rim starts at 0.89, over the end of
// the case at 0.91, so no seam shows.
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
  // A whole arch is not convex, so it is built from four-cornered pieces of 18 degrees each, from
  // the right side over the top to the left. A piece ends at the angle where the next begins,
  // which closes the joints.
  for (int i = 0; i < kPieces; ++i) {
    const float a0 = kPi * static_cast<float>(i) / kPieces, a1 = kPi * static_cast<float>(i + 1) / kPieces;
    // The sine is subtracted because y points down; the arch peaks at 0.42 - 0.26 = 0.16.
    auto on = [&](float r, float a) { return Vec2(0.5f + r * std::cos(a), cy - r * std::sin(a)); };
    pen.polygon({on(outer, a0), on(outer, a1), on(inner, a1), on(inner, a0)}, steel);
  }
  // The legs reach 0.5, below the body's top at 0.46, and the body drawn next hides their ends.
  pen.rect({0.5f - outer, cy}, {0.5f - inner, 0.5f}, steel);
  pen.rect({0.5f + inner, cy}, {0.5f + outer, 0.5f}, steel);
  pen.rect({0.16f, 0.46f}, {0.84f, 0.97f}, edge);
  // Inset by 0.03 on each side, so the darker rectangle beneath shows as a border.
  pen.rect({0.19f, 0.49f}, {0.81f, 0.94f}, gold);
  pen.circle({0.5f, 0.65f}, 0.07f, hole);
  // Starts at 0.66, inside the circle that reaches down to 0.72, so the two read as one keyhole.
  pen.polygon({{0.47f, 0.66f}, {0.53f, 0.66f}, {0.55f, 0.84f}, {0.45f, 0.84f}}, hole);
}

// The guns of the modular player, seen from the side with the muzzle to the right, in a box three
// times as wide as high: light metal, darker grips and stocks, wood where the gun has it.
const Color kSteel{0.86f, 0.88f, 0.9f, 1}, kDark{0.5f, 0.52f, 0.56f, 1}, kWood{0.78f, 0.56f, 0.34f, 1};

// x runs to 3 here and y to 1. The grip starts at 0.5, inside the frame of the same colour, which
// hides the joint.
void pistolIcon(IconPen& pen) {
  pen.rect({0.85f, 0.22f}, {2.15f, 0.44f}, kSteel);                                    // slide
  pen.rect({2.05f, 0.16f}, {2.12f, 0.22f}, kSteel);                                    // front sight
  pen.rect({0.95f, 0.44f}, {2.0f, 0.54f}, kDark);                                      // frame
  pen.polygon({{0.95f, 0.96f}, {1.02f, 0.5f}, {1.46f, 0.5f}, {1.34f, 0.96f}}, kDark);  // grip
  pen.polygon({{1.46f, 0.54f}, {1.78f, 0.54f}, {1.72f, 0.7f}, {1.5f, 0.7f}}, kDark);   // trigger guard
}

// The parts meet edge to edge: stock to receiver at 0.8, receiver to handguard at 1.95, handguard
// to barrel at 2.45. Moving one of these edges means moving its neighbour too.
void rifleIcon(IconPen& pen) {
  pen.polygon({{0.1f, 0.78f}, {0.14f, 0.36f}, {0.8f, 0.4f}, {0.8f, 0.6f}}, kWood);       // stock
  pen.rect({0.8f, 0.3f}, {1.95f, 0.55f}, kSteel);                                        // receiver
  pen.rect({0.95f, 0.2f}, {1.15f, 0.3f}, kDark);                                         // rear sight
  pen.rect({1.95f, 0.33f}, {2.45f, 0.52f}, kWood);                                       // handguard
  pen.rect({2.45f, 0.38f}, {2.92f, 0.45f}, kDark);                                       // barrel
  pen.rect({2.34f, 0.2f}, {2.42f, 0.33f}, kDark);                                        // front sight
  pen.polygon({{0.98f, 0.86f}, {1.05f, 0.55f}, {1.27f, 0.55f}, {1.18f, 0.86f}}, kDark);  // grip
  pen.polygon({{1.5f, 0.55f}, {1.76f, 0.55f}, {1.88f, 0.9f}, {1.6f, 0.94f}}, kDark);     // magazine
}

void shotgunIcon(IconPen& pen) {
  pen.polygon({{0.06f, 0.8f}, {0.1f, 0.4f}, {0.82f, 0.42f}, {0.82f, 0.6f}}, kWood);   // stock
  pen.rect({0.82f, 0.34f}, {1.5f, 0.6f}, kSteel);                                     // receiver
  pen.rect({1.5f, 0.34f}, {2.95f, 0.44f}, kSteel);                                    // barrel
  pen.rect({1.5f, 0.47f}, {2.62f, 0.55f}, kDark);                                     // magazine tube
  // Drawn after the magazine tube so that it wraps over it.
  pen.rect({1.9f, 0.44f}, {2.42f, 0.62f}, kWood);                                     // pump
  pen.polygon({{0.92f, 0.86f}, {0.98f, 0.6f}, {1.2f, 0.6f}, {1.12f, 0.86f}}, kDark);  // grip
}

void minigunIcon(IconPen& pen) {
  pen.rect({0.45f, 0.26f}, {1.4f, 0.76f}, kDark);  // housing
  pen.rect({0.7f, 0.1f}, {1.2f, 0.17f}, kDark);    // carry handle
  pen.rect({0.72f, 0.17f}, {0.78f, 0.26f}, kDark);
  pen.rect({1.12f, 0.17f}, {1.18f, 0.26f}, kDark);
  // Each barrel is 0.09 high with 0.07 between them; the last ends at 0.71, within the housing's
  // 0.26 to 0.76. The clamps come afterwards to cross over all three.
  for (float y : {0.3f, 0.46f, 0.62f}) pen.rect({1.4f, y}, {2.92f, y + 0.09f}, kSteel);  // barrels
  for (float x : {1.85f, 2.6f}) pen.rect({x, 0.26f}, {x + 0.08f, 0.76f}, kDark);         // clamps
  pen.polygon({{0.2f, 0.88f}, {0.3f, 0.52f}, {0.45f, 0.52f}, {0.4f, 0.88f}}, kDark);     // rear grip
}

void bowIcon(IconPen& pen) {
  pen.rect({0.95f, 0.36f}, {1.1f, 0.64f}, kWood);                                       // riser
  pen.polygon({{0.95f, 0.36f}, {0.74f, 0.07f}, {0.84f, 0.04f}, {1.1f, 0.36f}}, kWood);  // upper limb
  pen.polygon({{1.1f, 0.64f}, {0.84f, 0.96f}, {0.74f, 0.93f}, {0.95f, 0.64f}}, kWood);  // lower limb
  // Thin quads stand in for lines, and the two halves meet at the arrow's tail, which shows the
  // bow drawn.
  pen.polygon({{0.44f, 0.5f}, {0.76f, 0.05f}, {0.79f, 0.07f}, {0.48f, 0.5f}}, kDark);   // string
  pen.polygon({{0.48f, 0.5f}, {0.79f, 0.93f}, {0.76f, 0.95f}, {0.44f, 0.5f}}, kDark);
  pen.rect({0.44f, 0.48f}, {2.6f, 0.52f}, kSteel);  // arrow
  pen.polygon({{2.6f, 0.58f}, {2.6f, 0.42f}, {2.88f, 0.5f}}, kSteel);
  pen.polygon({{0.4f, 0.48f}, {0.55f, 0.36f}, {0.72f, 0.36f}, {0.62f, 0.48f}}, kWood);  // fletching
  pen.polygon({{0.62f, 0.52f}, {0.72f, 0.64f}, {0.55f, 0.64f}, {0.4f, 0.52f}}, kWood);
}

void grenadeLauncherIcon(IconPen& pen) {
  pen.polygon({{0.1f, 0.8f}, {0.14f, 0.4f}, {0.8f, 0.42f}, {0.8f, 0.6f}}, kDark);      // stock
  pen.rect({0.8f, 0.36f}, {1.55f, 0.62f}, kDark);                                      // body
  pen.rect({1.55f, 0.26f}, {2.85f, 0.6f}, kSteel);                                     // tube
  // Overlaps the tube's last 0.1 and stands out 0.04 above and below it, so it has to follow the
  // tube.
  pen.rect({2.75f, 0.22f}, {2.92f, 0.64f}, kDark);                                     // muzzle ring
  pen.polygon({{0.95f, 0.9f}, {1.02f, 0.62f}, {1.24f, 0.62f}, {1.15f, 0.9f}}, kDark);  // grip
  pen.rect({1.9f, 0.6f}, {2.3f, 0.74f}, kDark);                                        // fore grip
}

// `aspect` must match the width the function draws in: the pen does not clip, so coordinates
// beyond it land outside the fitted box.
struct IconShape {
  std::string_view sprite;
  float aspect;
  void (*draw)(IconPen&);
};

constexpr IconShape kIcons[] = {
    {"Icon/Ammo", 1, ammo},
    {"Icon/Lock", 1, lock},
    {"Icon/M_Pistol", 3, pistolIcon},
    {"Icon/M_Rifle", 3, rifleIcon},
    {"Icon/M_Shotgun", 3, shotgunIcon},
    {"Icon/M_Minigun", 3, minigunIcon},
    {"Icon/M_Bow", 3, bowIcon},
    {"Icon/M_GrenadeLauncher", 3, grenadeLauncherIcon},
};

}  // namespace

// The name must match exactly, including case. `min` must not exceed `max` on either axis; the
// caller in ui_items.cpp sorts the mapped corners first. An unknown name returns before a pen
// exists, which leaves `out` unchanged.
bool appendIcon(std::string_view sprite, Vec2 min, Vec2 max, const Color& tint, DrawList& out) {
  for (const IconShape& icon : kIcons) {
    if (icon.sprite != sprite) continue;
    IconPen pen(min, max, icon.aspect, tint, out);
    icon.draw(pen);
    return true;
  }
  return false;
}

}  // namespace engine::render_internal
