#include "desktop/ui_drawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/packages/ad_service.h"
#include "engine/packages/damage_number.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/texture2d.h"
#include "engine/ui/ui_rect.h"

namespace desktop {
namespace {

ImU32 colour(const engine::Color& c, float alpha = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

// Text with a soft shadow, so that it reads over bright and dark scenery alike.
void shadowedText(ImDrawList& dl, ImFont* font, float size, ImVec2 at, ImU32 col, const char* text) {
  const ImU32 shadow = IM_COL32(0, 0, 0, static_cast<int>(((col >> IM_COL32_A_SHIFT) & 0xFF) * 0.6f));
  const float d = std::max(1.0f, size / 16);
  dl.AddText(font, size, ImVec2(at.x + d, at.y + d), shadow, text);
  dl.AddText(font, size, at, col, text);
}

// Where a point of a canvas lands on the window (ImGui: top-left origin, y down).
struct Placement {
  virtual ~Placement() = default;
  // False when the point cannot be shown (behind the camera).
  virtual bool map(engine::Vec2 p, ImVec2& out) const = 0;
  virtual float pixelsPerUnit(const engine::SceneObject& o) const = 0;
};

// Screen-space canvases: layout rectangles are already window pixels, y up.
struct ScreenPlacement : Placement {
  float height;
  explicit ScreenPlacement(float h) : height(h) {}
  bool map(engine::Vec2 p, ImVec2& out) const override {
    out = ImVec2(p.x, height - p.y);
    return true;
  }
  float pixelsPerUnit(const engine::SceneObject& o) const override { return engine::layoutOf(o).scale.y; }
};

// World-space canvases: canvas units about the canvas's pivot, placed by its transform, seen by a camera.
struct WorldPlacement : Placement {
  const engine::Transform* canvas;
  const engine::Camera* camera;
  float height;
  bool map(engine::Vec2 p, ImVec2& out) const override {
    const engine::Vec3 world = canvas->transformPoint(engine::Vec3(p.x, p.y, 0));
    const engine::Vec3 s = camera->worldToScreenPoint(world);
    if (s.z <= camera->nearClip) return false;
    out = ImVec2(s.x, height - s.y);
    return true;
  }
  float pixelsPerUnit(const engine::SceneObject&) const override { return 0; }
};

void drawRect(ImDrawList& dl, const Placement& place, const engine::Rect& r, ImU32 c) {
  ImVec2 a, b, cc, d;
  if (!place.map({r.x, r.y}, a) || !place.map({r.x + r.width, r.y}, b) ||
      !place.map({r.x + r.width, r.y + r.height}, cc) || !place.map({r.x, r.y + r.height}, d)) {
    return;
  }
  dl.AddQuadFilled(a, b, cc, d, c);
}

void drawImage(ImDrawList& dl, const Placement& place, const engine::Image& image, const engine::Rect& r, float tint) {
  engine::Color c = image.drawColor();
  c.r *= tint;
  c.g *= tint;
  c.b *= tint;
  const float fill = image.drawnFill();
  if (fill <= 0) return;
  const ImU32 col = colour(c);
  if (image.type == engine::ImageType::Filled && image.fillMethod == engine::FillMethod::Horizontal) {
    const float w = r.width * fill;
    drawRect(dl, place, {image.fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height}, col);
  } else if (image.type == engine::ImageType::Filled && image.fillMethod == engine::FillMethod::Vertical) {
    const float h = r.height * fill;
    drawRect(dl, place, {r.x, image.fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h}, col);
  } else if (image.type == engine::ImageType::Filled && fill < 1) {
    // Radial fills: a pie slice of the share, clockwise from the bottom.
    const engine::Vec2 centre = r.center();
    std::vector<ImVec2> pts;
    ImVec2 p;
    if (!place.map(centre, p)) return;
    pts.push_back(p);
    const int steps = std::max(2, static_cast<int>(48 * fill));
    for (int i = 0; i <= steps; ++i) {
      const float a = -1.5707963f - 6.2831853f * fill * static_cast<float>(i) / static_cast<float>(steps);
      if (!place.map({centre.x + std::cos(a) * r.width / 2, centre.y + std::sin(a) * r.height / 2}, p)) return;
      pts.push_back(p);
    }
    dl.AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), col);
  } else if (image.sprite.find("Circle") != std::string::npos || image.sprite.find("Knob") != std::string::npos) {
    ImVec2 centre;
    if (!place.map(r.center(), centre)) return;
    ImVec2 edge;
    if (!place.map({r.x + r.width, r.y + r.height / 2}, edge)) return;
    dl.AddCircleFilled(centre, std::abs(edge.x - centre.x), col, 32);
  } else {
    drawRect(dl, place, r, col);
  }
}

void drawText(ImDrawList& dl, const Placement& place, const engine::Text& text, const engine::Rect& r, float scale) {
  const std::vector<engine::TextRun> runs = text.runs();
  if (runs.empty()) return;
  ImFont* font = ImGui::GetFont();
  ImVec2 topLeft, bottomRight;
  if (!place.map({r.x, r.y + r.height}, topLeft) || !place.map({r.x + r.width, r.y}, bottomRight)) return;
  if (scale <= 0) scale = std::abs(bottomRight.y - topLeft.y) / std::max(1.0f, r.height);  // world space

  // Lines of runs; each run in its own size and colour.
  struct Piece {
    std::string text;
    float size;
    ImU32 col;
    float width;
  };
  std::vector<std::vector<Piece>> lines(1);
  for (const engine::TextRun& run : runs) {
    const float size = std::max(4.0f, static_cast<float>(run.fontSize) * scale);
    size_t start = 0;
    while (start <= run.text.size()) {
      const size_t nl = run.text.find('\n', start);
      const std::string part = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!part.empty()) {
        const float w = font->CalcTextSizeA(size, 1e9f, 0, part.c_str()).x;
        lines.back().push_back({part, size, colour(run.color), w});
      }
      if (nl == std::string::npos) break;
      lines.emplace_back();
      start = nl + 1;
    }
  }
  float total = 0;
  std::vector<float> heights;
  for (const auto& line : lines) {
    float h = static_cast<float>(text.fontSize) * scale;
    for (const Piece& p : line) h = std::max(h, p.size);
    heights.push_back(h);
    total += h;
  }
  const int align = static_cast<int>(text.alignment);
  const int column = align % 3, row = align / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const float boxW = bottomRight.x - topLeft.x, boxH = bottomRight.y - topLeft.y;
  float y = topLeft.y + (row == 0 ? 0 : row == 1 ? (boxH - total) / 2 : boxH - total);
  for (size_t i = 0; i < lines.size(); ++i) {
    float w = 0;
    for (const Piece& p : lines[i]) w += p.width;
    float x = topLeft.x + (column == 0 ? 0 : column == 1 ? (boxW - w) / 2 : boxW - w);
    for (const Piece& p : lines[i]) {
      shadowedText(dl, font, p.size, ImVec2(x, y + heights[i] - p.size), p.col, p.text.c_str());
      x += p.width;
    }
    y += heights[i];
  }
}

// Draws an object and its children in order (later children on top).
void drawTree(ImDrawList& dl, const Placement& place, const engine::SceneObject& o) {
  if (!o.activeInHierarchy()) return;
  if (auto* canvas = o.getComponent<engine::Canvas>(); canvas && !canvas->enabled()) return;
  const engine::Rect r = engine::layoutOf(o).rect;
  float tint = 1;
  if (const auto* s = o.getComponentInParent<engine::Selectable>()) {
    if (!s->isInteractable()) tint = 0.6f;
    if (s->isPressed()) tint = 0.75f;
  }
  if (auto* image = o.getComponent<engine::Image>(); image && image->enabled()) drawImage(dl, place, *image, r, tint);
  if (auto* slider = o.getComponent<engine::Slider>(); slider && slider->enabled() && !slider->fillRect) {
    // A slider without its own fill: a bar showing the value.
    drawRect(dl, place, r, colour({0.15f, 0.15f, 0.15f, 0.8f}));
    drawRect(dl, place, {r.x, r.y, r.width * slider->normalizedValue(), r.height}, colour({0.85f, 0.2f, 0.2f, 0.9f}));
  }
  if (auto* text = o.getComponent<engine::Text>(); text && text->enabled()) {
    drawText(dl, place, *text, r, place.pixelsPerUnit(o));
  }
  for (const auto& child : o.children()) drawTree(dl, place, *child);
}

// A GUI background texture stretched over `r` (top-left origin): its applied pixels as cells.
void drawTexture(ImDrawList& dl, const engine::Texture2D& t, const engine::Rect& r) {
  const std::vector<engine::Color>& px = t.appliedPixels();
  const int w = t.width(), h = t.height();
  if (px.size() < static_cast<size_t>(w) * static_cast<size_t>(h) || w <= 0 || h <= 0) return;
  const int step = std::max(1, std::max(w, h) / 64);  // large textures are sampled coarsely
  const float cw = r.width / static_cast<float>(w), ch = r.height / static_cast<float>(h);
  for (int y = 0; y < h; y += step) {
    for (int x = 0; x < w; x += step) {
      const engine::Color& c = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      if (c.a <= 0) continue;
      // Texture rows start at the bottom.
      const float top = r.y + r.height - ch * static_cast<float>(y + step);
      dl.AddRectFilled(ImVec2(r.x + cw * static_cast<float>(x), top),
                       ImVec2(r.x + cw * static_cast<float>(x + step), top + ch * static_cast<float>(step)), colour(c));
    }
  }
}

void drawGui(ImDrawList& dl, const engine::Gui& gui) {
  ImFont* font = ImGui::GetFont();
  for (const engine::GuiCommand& c : gui.commands()) {
    if (c.style.background) drawTexture(dl, *c.style.background, c.rect);
    if (c.text.empty()) continue;
    const float size = static_cast<float>(c.style.fontSize > 0 ? c.style.fontSize : 14);
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, c.text.c_str());
    // Labels start at the top-left of their rectangle; boxes centre their text.
    const ImVec2 at = c.kind == engine::GuiCommand::Kind::Box
                          ? ImVec2(c.rect.x + (c.rect.width - extent.x) / 2, c.rect.y + (c.rect.height - extent.y) / 2)
                          : ImVec2(c.rect.x, c.rect.y);
    shadowedText(dl, font, size, at, colour(c.style.textColor), c.text.c_str());
  }
}

void drawAds(ImDrawList& dl, const engine::AdService& ads, float w, float h) {
  ImFont* font = ImGui::GetFont();
  for (const engine::BannerView* b : ads.shownBanners()) {
    const float bw = b->size() == engine::AdSize::SmartBanner ? w : std::min(w, 468.0f), bh = 50;
    const float x = (w - bw) / 2, y = b->position() == engine::AdPosition::Top ? 0 : h - bh;
    dl.AddRectFilled(ImVec2(x, y), ImVec2(x + bw, y + bh), IM_COL32(240, 240, 240, 230));
    dl.AddText(font, 20, ImVec2(x + 12, y + 14), IM_COL32(40, 40, 40, 255), "Test banner advertisement");
  }
  const engine::FullScreenAd& ad = ads.fullScreen();
  if (!ad.showing) return;
  dl.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), IM_COL32(20, 20, 28, 250));
  const char* title = ad.rewarded ? "Test rewarded video" : "Test advertisement";
  const ImVec2 extent = font->CalcTextSizeA(40, 1e9f, 0, title);
  shadowedText(dl, font, 40, ImVec2((w - extent.x) / 2, h / 2 - 60), IM_COL32(255, 255, 255, 255), title);
  if (ad.secondsLeft > 0) {
    const std::string left = "Reward in " + std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))) + " s";
    const ImVec2 e = font->CalcTextSizeA(28, 1e9f, 0, left.c_str());
    shadowedText(dl, font, 28, ImVec2((w - e.x) / 2, h / 2), IM_COL32(220, 220, 220, 255), left.c_str());
    return;
  }
  const engine::Rect r = adCloseButton(static_cast<int>(w), static_cast<int>(h));
  const ImVec2 a(r.x, h - r.y - r.height), b(r.x + r.width, h - r.y);
  dl.AddRectFilled(a, b, IM_COL32(230, 230, 230, 255), 8);
  const ImVec2 e = font->CalcTextSizeA(26, 1e9f, 0, "Close");
  dl.AddText(font, 26, ImVec2((a.x + b.x - e.x) / 2, (a.y + b.y - e.y) / 2), IM_COL32(20, 20, 20, 255), "Close");
}

}  // namespace

engine::Rect adCloseButton(int width, int height) {
  return {static_cast<float>(width) - 180, static_cast<float>(height) - 80, 160, 60};
}

void UiDrawer::draw(engine::Runtime& rt, int width, int height, bool paused) {
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  const float h = static_cast<float>(height);

  // World-space canvases (health bars) first, under the screen's own UI.
  std::vector<engine::Canvas*> canvases;
  for (engine::Canvas* c : engine::findObjectsOfType<engine::Canvas>()) {
    if (c->enabled() && engine::Canvas::rootOf(c->object()) == c) canvases.push_back(c);
  }
  if (const engine::Camera* cam = engine::Camera::main()) {
    for (engine::Canvas* c : canvases) {
      if (c->renderMode != engine::RenderMode::WorldSpace) continue;
      WorldPlacement place;
      place.canvas = &c->transform();
      place.camera = cam;
      place.height = h;
      drawTree(dl, place, c->object());
    }
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const ScreenPlacement screen(h);
  for (engine::Canvas* c : canvases) {
    if (c->renderMode == engine::RenderMode::ScreenSpace) drawTree(dl, screen, c->object());
  }
  if (const engine::Gui* gui = rt.findService<engine::Gui>()) drawGui(dl, *gui);

  // Floating damage numbers where they are in the world.
  if (const engine::Camera* cam = engine::Camera::main()) {
    for (const engine::DamageNumber* n : engine::findObjectsOfType<engine::DamageNumber>()) {
      const engine::Vec3 p = cam->worldToScreenPoint(n->transform().position());
      if (p.z <= cam->nearClip) continue;
      const std::string text = n->text();
      const float size = std::clamp(420.0f / p.z, 16.0f, 40.0f);
      const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, text.c_str());
      shadowedText(dl, ImGui::GetFont(), size, ImVec2(p.x - extent.x / 2, h - p.y - extent.y / 2),
                   colour(n->color, n->alpha()), text.c_str());
    }
  }

  if (const auto* ads = rt.findService<engine::AdService>()) drawAds(dl, *ads, static_cast<float>(width), h);

  if (paused) {
    const char* notice = "Paused - click the window to go on";
    const float size = 32;
    const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, notice);
    const ImVec2 at((static_cast<float>(width) - extent.x) / 2, (h - extent.y) / 2);
    dl.AddRectFilled(ImVec2(0, 0), ImVec2(static_cast<float>(width), h), IM_COL32(0, 0, 0, 120));
    shadowedText(dl, ImGui::GetFont(), size, at, IM_COL32(255, 255, 255, 255), notice);
  }
}

}  // namespace desktop
