#include "engine/ui/gui.h"

#include "engine/core/builder.h"
#include "engine/fx/screen.h"
#include "engine/ui/texture2d.h"

namespace engine {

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
  commands_.push_back({GuiCommand::Kind::Label, rect, std::string(text), style});
}

void Gui::box(const Rect& rect, const GuiStyle& style) {
  commands_.push_back({GuiCommand::Kind::Box, rect, {}, style});
}

int Gui::screenWidth() const { return screen().width; }
int Gui::screenHeight() const { return screen().height; }

}  // namespace engine
