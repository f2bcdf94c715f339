/*
 * Draws the frame's flat layer into ImGui's background draw list: first the draw list's UI items
 * in their order, then banners and full-screen ads, then the pause notice. Whatever is added later
 * covers what came before, so that order decides what is seen. Positions count from the top left
 * with y downwards, except the close button's rectangle, which counts y from the bottom and is
 * turned over when drawn. Text is measured and drawn with the same font choice, so that centring
 * holds.
 */
#include "desktop/ui_drawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/packages/ad_service.h"
#include "engine/render/draw_list.h"
#include "engine/ui/gui.h"

namespace desktop {
namespace {

ImU32 colour(const engine::Color& c, float alpha = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

ImVec2 im(engine::Vec2 p) { return {p.x, p.y}; }

// The window's fonts are one face at a ladder of sizes (window.cpp): text is drawn from the smallest
// that is not smaller than it (else the largest), so that its glyphs are shrunk a little, never blown up.
ImFont* fontFor(float size) {
  ImFont* best = ImGui::GetFont();
  for (ImFont* f : ImGui::GetIO().Fonts->Fonts) {
    // The 3% slack lets a face serve text slightly larger than itself: a 20 face still fits size
    // 20.5 (19.9 needed) but not 21 (20.4 needed).
    const bool fits = f->FontSize >= size * 0.97f, bestFits = best->FontSize >= size * 0.97f;
    if ((fits && (!bestFits || f->FontSize < best->FontSize)) || (!fits && !bestFits && f->FontSize > best->FontSize))
      best = f;
  }
  return best;
}

// Text with a soft shadow, so that it reads over bright and dark scenery alike.
void shadowedText(ImDrawList& dl, float size, ImVec2 at, ImU32 col, const char* text) {
  ImFont* font = fontFor(size);
  // The shadow takes 60% of the text's own alpha (255 gives 153), so fading text fades its shadow
  // with it.
  const ImU32 shadow = IM_COL32(0, 0, 0, static_cast<int>(((col >> IM_COL32_A_SHIFT) & 0xFF) * 0.6f));
  // The offset grows with the text, 2.5 at size 40, but stays at least 1 so that small text keeps
  // a visible shadow.
  const float d = std::max(1.0f, size / 16);
  dl.AddText(font, size, ImVec2(at.x + d, at.y + d), shadow, text);
  dl.AddText(font, size, at, col, text);
}

// A text box: its runs broken into lines at '\n', each run in its own size and colour, the lines
// placed in the box by its alignment.
void drawTextBox(ImDrawList& dl, const engine::DrawList& list, const engine::UiItem& box) {
  // A stretch of one run that lies on one line, measured once here so that the line's width can be
  // summed before anything is placed.
  struct Piece {
    std::string text;
    float size;
    ImU32 col;
    float width;
  };
  std::vector<std::vector<Piece>> lines(1);
  for (uint32_t i = box.first; i < box.first + box.count; ++i) {
    const engine::UiTextRun& run = list.uiRuns[i];
    size_t start = 0;
    // Only '\n' opens a line; a new run goes on where the last one ended. "a\n\nb" gives three
    // lines, the middle one without pieces.
    while (start <= run.text.size()) {
      const size_t nl = run.text.find('\n', start);
      const std::string part = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!part.empty()) {
        const float w = fontFor(run.size)->CalcTextSizeA(run.size, 1e9f, 0, part.c_str()).x;
        lines.back().push_back({part, run.size, colour(run.color), w});
      }
      if (nl == std::string::npos) break;
      lines.emplace_back();
      start = nl + 1;
    }
  }
  float total = 0;
  std::vector<float> heights;
  for (const auto& line : lines) {
    // The box's own size is the least height of a line, which gives empty lines their space.
    float h = box.size;
    for (const Piece& p : line) h = std::max(h, p.size);
    heights.push_back(h);
    total += h;
  }
  // An alignment of 5 gives column 2 and row 1: right, middle.
  const int column = box.alignment % 3, row = box.alignment / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const ImVec2 topLeft = im(box.a), bottomRight = im(box.b);
  const float boxW = bottomRight.x - topLeft.x, boxH = bottomRight.y - topLeft.y;
  // Text taller than its box is not clipped: 140 of text in a box of 100 starts 20 above it when
  // centred, 40 above it when aligned to the bottom.
  float y = topLeft.y + (row == 0 ? 0 : row == 1 ? (boxH - total) / 2 : boxH - total);
  for (size_t i = 0; i < lines.size(); ++i) {
    float w = 0;
    for (const Piece& p : lines[i]) w += p.width;
    float x = topLeft.x + (column == 0 ? 0 : column == 1 ? (boxW - w) / 2 : boxW - w);
    for (const Piece& p : lines[i]) {
      shadowedText(dl, p.size, ImVec2(x, y + heights[i] - p.size), p.col, p.text.c_str());
      x += p.width;
    }
    y += heights[i];
  }
}

// The meaning of a and b depends on the kind: opposite corners for a rectangle or text box, but
// centre and radius (in b.x) for a circle, and corner and extent for a label.
void drawItem(ImDrawList& dl, const engine::DrawList& list, const engine::UiItem& it) {
  using Kind = engine::UiItem::Kind;
  switch (it.kind) {
    case Kind::Rect:
      dl.AddRectFilled(im(it.a), im(it.b), colour(it.color));
      break;
    case Kind::Quad: {
      // A quad reads exactly four points from `first` on, whatever its count says.
      const engine::Vec2* p = &list.uiPoints[it.first];
      dl.AddQuadFilled(im(p[0]), im(p[1]), im(p[2]), im(p[3]), colour(it.color));
      break;
    }
    case Kind::Polygon: {
      std::vector<ImVec2> pts;
      pts.reserve(it.count);
      for (uint32_t i = it.first; i < it.first + it.count; ++i) pts.push_back(im(list.uiPoints[i]));
      // ImGui fills this as a convex outline, so the points must go round one in order.
      dl.AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), colour(it.color));
      break;
    }
    case Kind::Circle:
      dl.AddCircleFilled(im(it.a), it.b.x, colour(it.color), 32);
      break;
    case Kind::TextBox:
      drawTextBox(dl, list, it);
      break;
    case Kind::Label: {
      ImVec2 at = im(it.a);
      if (it.centred) {
        const ImVec2 extent = fontFor(it.size)->CalcTextSizeA(it.size, 1e9f, 0, it.text.c_str());
        at = ImVec2(it.a.x + (it.b.x - extent.x) / 2, it.a.y + (it.b.y - extent.y) / 2);
      }
      shadowedText(dl, it.size, at, colour(it.color), it.text.c_str());
      break;
    }
  }
}

void drawAds(ImDrawList& dl, const engine::AdService& ads, float w, float h) {
  for (const engine::BannerView* b : ads.shownBanners()) {
    // A smart banner spans the window; others stop at 468, so in a window 1280 wide they start at
    // x 406.
    const float bw = b->size() == engine::AdSize::SmartBanner ? w : std::min(w, 468.0f), bh = 50;
    const float x = (w - bw) / 2, y = b->position() == engine::AdPosition::Top ? 0 : h - bh;
    dl.AddRectFilled(ImVec2(x, y), ImVec2(x + bw, y + bh), IM_COL32(240, 240, 240, 230));
    dl.AddText(fontFor(20), 20, ImVec2(x + 12, y + 14), IM_COL32(40, 40, 40, 255), "Test banner advertisement");
  }
  // Drawn after the banners, so its nearly opaque backdrop hides them.
  const engine::FullScreenAd& ad = ads.fullScreen();
  if (!ad.showing) return;
  dl.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), IM_COL32(20, 20, 28, 250));
  const char* title = ad.rewarded ? "Test rewarded video" : "Test advertisement";
  const ImVec2 extent = fontFor(40)->CalcTextSizeA(40, 1e9f, 0, title);
  shadowedText(dl, 40, ImVec2((w - extent.x) / 2, h / 2 - 60), IM_COL32(255, 255, 255, 255), title);
  // While time is left the countdown replaces the close button. Rounding up shows 1 for the last
  // part of a second, never 0.
  if (ad.secondsLeft > 0) {
    const std::string left = "Reward in " + std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))) + " s";
    const ImVec2 e = fontFor(28)->CalcTextSizeA(28, 1e9f, 0, left.c_str());
    shadowedText(dl, 28, ImVec2((w - e.x) / 2, h / 2), IM_COL32(220, 220, 220, 255), left.c_str());
    return;
  }
  const engine::Rect r = adCloseButton(static_cast<int>(w), static_cast<int>(h));
  // Turns the rectangle over to y downwards: at a height of 720 its y of 640 and height of 60
  // become a top of 20 and a bottom of 80.
  const ImVec2 a(r.x, h - r.y - r.height), b(r.x + r.width, h - r.y);
  dl.AddRectFilled(a, b, IM_COL32(230, 230, 230, 255), 8);
  const ImVec2 e = fontFor(26)->CalcTextSizeA(26, 1e9f, 0, "Close");
  dl.AddText(fontFor(26), 26, ImVec2((a.x + b.x - e.x) / 2, (a.y + b.y - e.y) / 2), IM_COL32(20, 20, 20, 255), "Close");
}

}  // namespace

// The button's place in window pixels with y upwards from the bottom edge, 20 in from the top and
// right edges. drawAds takes its position from here, so a click compared with this rectangle must
// use the same upward y.
engine::Rect adCloseButton(int width, int height) {
  return {static_cast<float>(width) - 180, static_cast<float>(height) - 80, 160, 60};
}

void UiDrawer::draw(engine::Runtime& rt, const engine::DrawList& list, bool paused) {
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  for (const engine::UiItem& it : list.ui) drawItem(dl, list, it);

  const float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
  // The advertising stand-in's banners and full-screen ads, over the game as a phone's would be.
  if (const auto* ads = rt.findService<engine::AdService>()) drawAds(dl, *ads, w, h);

  // Last, so that the dimming covers the ads as well as the game's own UI.
  if (paused) {
    const char* notice = "Paused - click the window to go on";
    const float size = 32 * engine::Gui::scale();
    const ImVec2 extent = fontFor(size)->CalcTextSizeA(size, 1e9f, 0, notice);
    const ImVec2 at((w - extent.x) / 2, (h - extent.y) / 2);
    dl.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), IM_COL32(0, 0, 0, 120));
    shadowedText(dl, size, at, IM_COL32(255, 255, 255, 255), notice);
  }
}

}  // namespace desktop
