// The UI half of a draw list: the canvases' trees, the immediate-mode GUI and the world labels, as
// shapes and text in window pixels (top-left origin, y down).
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"
#include "engine/render/internal/builders.h"
#include "engine/render/internal/ui_icons.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/texture2d.h"
#include "engine/ui/ui_rect.h"

namespace engine::render_internal {
namespace {

// Where a point of a canvas lands in the window. A screen-space canvas's layout rectangles are window
// pixels with y up; a world-space canvas's are canvas units about its pivot, placed by its transform
// and seen by the main camera.
struct Placement {
  float height = 0;
  const Transform* canvas = nullptr;  // world space only
  const Camera* camera = nullptr;

  // False when the point cannot be shown (behind the camera).
  bool map(Vec2 p, Vec2& out) const {
    if (!canvas) {
      out = {p.x, height - p.y};
      return true;
    }
    const Vec3 s = camera->worldToScreenPoint(canvas->transformPoint(Vec3(p.x, p.y, 0)));
    if (s.z <= camera->nearClip) return false;
    out = {s.x, height - s.y};
    return true;
  }
};

class UiBuilder {
 public:
  explicit UiBuilder(DrawList& out) : out_(out) {}

  void rect(Vec2 min, Vec2 max, const Color& c) {
    UiItem& it = out_.ui.emplace_back();
    it.kind = UiItem::Kind::Rect;
    it.color = c;
    it.a = min;
    it.b = max;
  }

  void quad(const Placement& place, const Rect& r, const Color& c) {
    Vec2 p[4];
    if (!place.map({r.x, r.y}, p[0]) || !place.map({r.x + r.width, r.y}, p[1]) ||
        !place.map({r.x + r.width, r.y + r.height}, p[2]) || !place.map({r.x, r.y + r.height}, p[3])) {
      return;
    }
    UiItem& it = points(UiItem::Kind::Quad, c);
    out_.uiPoints.insert(out_.uiPoints.end(), p, p + 4);
    it.count = 4;
  }

  // Radial fills: a pie slice of the share, clockwise from the bottom.
  void pie(const Placement& place, const Rect& r, float fill, const Color& c) {
    const size_t start = out_.uiPoints.size();
    const Vec2 centre = r.center();
    Vec2 p;
    if (!place.map(centre, p)) return;
    out_.uiPoints.push_back(p);
    const int steps = std::max(2, static_cast<int>(48 * fill));
    for (int i = 0; i <= steps; ++i) {
      const float a = -1.5707963f - 6.2831853f * fill * static_cast<float>(i) / static_cast<float>(steps);
      if (!place.map({centre.x + std::cos(a) * r.width / 2, centre.y + std::sin(a) * r.height / 2}, p)) {
        out_.uiPoints.resize(start);
        return;
      }
      out_.uiPoints.push_back(p);
    }
    UiItem& it = out_.ui.emplace_back();
    it.kind = UiItem::Kind::Polygon;
    it.color = c;
    it.first = static_cast<uint32_t>(start);
    it.count = static_cast<uint32_t>(out_.uiPoints.size() - start);
  }

  void circle(const Placement& place, const Rect& r, const Color& c) {
    Vec2 centre, edge;
    if (!place.map(r.center(), centre) || !place.map({r.x + r.width, r.y + r.height / 2}, edge)) return;
    UiItem& it = out_.ui.emplace_back();
    it.kind = UiItem::Kind::Circle;
    it.color = c;
    it.a = centre;
    it.b = {std::abs(edge.x - centre.x), 0};
  }

  void image(const Placement& place, const Image& image, const Rect& r, float tint) {
    Color c = image.drawColor();
    c.r *= tint;
    c.g *= tint;
    c.b *= tint;
    const float fill = image.drawnFill();
    if (fill <= 0) return;
    if (icon(place, image.sprite, r, c)) return;
    if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Horizontal) {
      const float w = r.width * fill;
      quad(place, {image.fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height}, c);
    } else if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Vertical) {
      const float h = r.height * fill;
      quad(place, {r.x, image.fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h}, c);
    } else if (image.type == ImageType::Filled && fill < 1) {
      pie(place, r, fill, c);
    } else if (image.sprite.find("Circle") != std::string::npos || image.sprite.find("Knob") != std::string::npos) {
      circle(place, r, c);
    } else {
      quad(place, r, c);
    }
  }

  // A named icon over the box `r` (UI units); false when the sprite names none.
  bool icon(const Placement& place, const std::string& sprite, const Rect& r, const Color& c) {
    if (sprite.rfind("Icon/", 0) != 0) return false;
    Vec2 topLeft, bottomRight;
    if (!place.map({r.x, r.y + r.height}, topLeft) || !place.map({r.x + r.width, r.y}, bottomRight)) return true;
    return appendIcon(sprite, glm::min(topLeft, bottomRight), glm::max(topLeft, bottomRight), c, out_);
  }

  // `scale` is pixels per UI unit; 0 (world space) takes it from where the box lands.
  // `tint` darkens the text of a widget that cannot be used, as its images are.
  void text(const Placement& place, const Text& text, const Rect& r, float scale, float tint) {
    std::vector<TextRun> runs = text.runs();
    if (runs.empty()) return;
    Vec2 topLeft, bottomRight;
    if (!place.map({r.x, r.y + r.height}, topLeft) || !place.map({r.x + r.width, r.y}, bottomRight)) return;
    if (scale <= 0) scale = std::abs(bottomRight.y - topLeft.y) / std::max(1.0f, r.height);
    UiItem& it = out_.ui.emplace_back();
    it.kind = UiItem::Kind::TextBox;
    it.a = topLeft;
    it.b = bottomRight;
    it.size = static_cast<float>(text.fontSize) * scale;
    it.alignment = static_cast<int>(text.alignment);
    it.first = static_cast<uint32_t>(out_.uiRuns.size());
    it.count = static_cast<uint32_t>(runs.size());
    for (TextRun& run : runs) {
      const Color c{run.color.r * tint, run.color.g * tint, run.color.b * tint, run.color.a};
      out_.uiRuns.push_back({std::move(run.text), std::max(4.0f, static_cast<float>(run.fontSize) * scale), c});
    }
  }

  // An object and its children in order (later children on top). `selectable` is the nearest
  // selectable at or above the object's parent: a widget that cannot be used now is drawn darker.
  void tree(const Placement& place, const SceneObject& o, const Selectable* selectable) {
    if (!o.activeInHierarchy()) return;
    if (auto* canvas = o.getComponent<Canvas>(); canvas && !canvas->enabled()) return;
    if (o.getComponent<OnScreenControl>() && OnScreenControl::hides(o)) return;  // touch controls, not in use
    if (const auto* own = o.getComponent<Selectable>()) selectable = own;
    const UiLayout layout = layoutOf(o);
    const Rect& r = layout.rect;
    float tint = 1;
    if (selectable) {
      if (!selectable->isInteractable()) tint = 0.6f;
      if (selectable->isPressed()) tint = 0.75f;
    }
    if (auto* img = o.getComponent<Image>(); img && img->enabled()) image(place, *img, r, tint);
    if (auto* slider = o.getComponent<Slider>(); slider && slider->enabled() && !slider->fillRect) {
      // A slider without its own fill: a bar showing the value.
      quad(place, r, {0.15f, 0.15f, 0.15f, 0.8f});
      quad(place, {r.x, r.y, r.width * slider->normalizedValue(), r.height}, {0.85f, 0.2f, 0.2f, 0.9f});
    }
    if (auto* label = o.getComponent<Text>(); label && label->enabled()) {
      text(place, *label, r, place.canvas ? 0 : layout.scale.y, tint);
    }
    for (const auto& child : o.children()) {
      // A nested canvas that sorts itself is drawn in its own turn.
      if (const auto* nested = child->getComponent<Canvas>(); nested && nested->overrideSorting) continue;
      tree(place, *child, selectable);
    }
    // A widget that cannot be used shows its icon for that at the middle of its top edge, above a
    // centred label.
    if (const auto* own = o.getComponent<Selectable>(); own && !own->disabledIcon.empty() && !own->isInteractable()) {
      const float side = std::min(r.width, r.height) * 0.3f, inset = side * 0.2f;
      icon(place, own->disabledIcon, {r.x + (r.width - side) / 2, r.y + r.height - side - inset, side, side},
           colors::white);
    }
  }

  // A GUI background texture stretched over `r`: its applied pixels as cells.
  void texture(const Texture2D& t, const Rect& r) {
    const std::vector<Color>& px = t.appliedPixels();
    const int w = t.width(), h = t.height();
    if (px.size() < static_cast<size_t>(w) * static_cast<size_t>(h) || w <= 0 || h <= 0) return;
    const int step = std::max(1, std::max(w, h) / 64);  // large textures are sampled coarsely
    const float cw = r.width / static_cast<float>(w), ch = r.height / static_cast<float>(h);
    for (int y = 0; y < h; y += step) {
      for (int x = 0; x < w; x += step) {
        const Color& c = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        if (c.a <= 0) continue;
        // Texture rows start at the bottom.
        const float top = r.y + r.height - ch * static_cast<float>(y + step);
        rect({r.x + cw * static_cast<float>(x), top},
             {r.x + cw * static_cast<float>(x + step), top + ch * static_cast<float>(step)}, c);
      }
    }
  }

  void label(Vec2 at, Vec2 box, bool centred, float size, const Color& c, std::string text) {
    UiItem& it = out_.ui.emplace_back();
    it.kind = UiItem::Kind::Label;
    it.centred = centred;
    it.a = at;
    it.b = box;
    it.size = size;
    it.color = c;
    it.text = std::move(text);
  }

  // GUI units become pixels by the GUI's scale.
  void gui(const Gui& gui) {
    const float k = Gui::scale();
    for (const GuiCommand& c : gui.commands()) {
      const Rect r{c.rect.x * k, c.rect.y * k, c.rect.width * k, c.rect.height * k};
      if (c.style.background) texture(*c.style.background, r);
      if (c.text.empty()) continue;
      // Labels start at the top-left of their rectangle; boxes centre their text.
      label({r.x, r.y}, {r.width, r.height}, c.kind == GuiCommand::Kind::Box,
            static_cast<float>(c.style.fontSize > 0 ? c.style.fontSize : 14) * k, c.style.textColor, c.text);
    }
  }

 private:
  UiItem& points(UiItem::Kind kind, const Color& c) {
    UiItem& it = out_.ui.emplace_back();
    it.kind = kind;
    it.color = c;
    it.first = static_cast<uint32_t>(out_.uiPoints.size());
    return it;
  }

  DrawList& out_;
};

}  // namespace

void buildUi(const CanvasRegistry* registry, const Gui* gui, const Camera* camera,
             const std::vector<const WorldLabelSource*>& labelSources, DrawList& out, std::vector<WorldLabel>& labels) {
  out.ui.clear();
  out.uiPoints.clear();
  out.uiRuns.clear();
  UiBuilder ui(out);
  const float height = static_cast<float>(out.height);

  // The canvases drawn in their own turn (the outermost, and nested ones that sort themselves), in the
  // registry's order.
  std::vector<const Canvas*> roots;
  if (registry) {
    for (const Canvas* c : registry->canvases())
      if (c->sortsItself()) roots.push_back(c);
  }
  auto nearestSelectable = [](const SceneObject& o) {
    return o.parent() ? o.parent()->getComponentInParent<Selectable>() : nullptr;
  };

  // World-space canvases (health bars) first, under the screen's own UI.
  if (camera) {
    for (const Canvas* c : roots) {
      if (c->renderMode != RenderMode::WorldSpace || Canvas::rootOf(c->object()) != c) continue;
      ui.tree({height, &c->transform(), camera}, c->object(), nearestSelectable(c->object()));
    }
  }
  // World labels (damage numbers) where they are in the world, smaller further away, over the world's
  // canvases and under the screen's: a number never hides a button.
  labels.clear();
  if (camera) {
    for (const WorldLabelSource* source : labelSources) source->worldLabels(labels);
    for (WorldLabel& l : labels) {
      const Vec3 p = camera->worldToScreenPoint(l.position);
      if (p.z <= camera->nearClip) continue;
      ui.label({p.x, height - p.y}, {0, 0}, true, std::clamp(420.0f / p.z, 16.0f, 40.0f), l.color, std::move(l.text));
    }
  }
  // The screen's canvases by sorting order, then the GUI, then the overlay panels (nested canvases that
  // sort themselves) by theirs: an overlay covers the whole HUD, the GUI's labels too.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return std::pair(a->overrideSorting, a->sortingOrder) < std::pair(b->overrideSorting, b->sortingOrder);
  });
  bool guiDrawn = false;
  for (const Canvas* c : roots) {
    if (c->overrideSorting && !guiDrawn && gui) ui.gui(*gui);
    guiDrawn = guiDrawn || c->overrideSorting;
    if (Canvas::rootOf(c->object())->renderMode == RenderMode::ScreenSpace && Canvas::visible(c->object()))
      ui.tree({height}, c->object(), nearestSelectable(c->object()));
  }
  if (!guiDrawn && gui) ui.gui(*gui);
}

}  // namespace engine::render_internal
