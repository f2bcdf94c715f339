/*
 * Collects label and box calls in one command list, in call order, and converts the screen's pixel
 * size to GUI units. The constructor registers the clearing of the list for the Gui phase and
 * hands this object to the runtime, and the destructor takes it back.
 */
#include "engine/ui/gui.h"

#include <cmath>

#include "engine/core/builder.h"
#include "engine/fx/screen.h"
#include "engine/ui/texture2d.h"

namespace engine {

namespace {
constexpr float kReferenceWidth = 1280;
constexpr float kReferenceHeight = 720;
}  // namespace

GW_DEFINE_TYPE(GuiStyle) {
  t.field("fontSize", &GuiStyle::fontSize);
  t.field("textColor", &GuiStyle::textColor);
  t.field("background", &GuiStyle::background);
}

Gui::Gui(Runtime& rt) : runtime_(rt) {
  rt.addPhaseCallback(Phase::Gui, [this] { commands_.clear(); });
  rt.setGui(this);
}

Gui::~Gui() { runtime_.setGui(nullptr); }

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
  // The text is copied, so the caller's string need not outlive the call.
  commands_.push_back({GuiCommand::Kind::Label, rect, std::string(text), style});
}

void Gui::box(const Rect& rect, const GuiStyle& style) {
  commands_.push_back({GuiCommand::Kind::Box, rect, {}, style});
}

float Gui::scale() {
  const Screen& s = screen();
  if (s.width <= 0 || s.height <= 0) return 1;
  // At 1920x1080 both ratios are 1.5, so the scale is 1.5 and the screen is 1280x720 units; at
  // 2560x720 it is sqrt(2), giving about 1810x509.
  return std::sqrt(static_cast<float>(s.width) / kReferenceWidth * static_cast<float>(s.height) / kReferenceHeight);
}

int Gui::screenWidth() const { return static_cast<int>(std::lround(static_cast<float>(screen().width) / scale())); }
int Gui::screenHeight() const { return static_cast<int>(std::lround(static_cast<float>(screen().height) / scale())); }

}  // namespace engine
