#pragma once
// The immediate-mode GUI that the GUI hooks draw into (drawGui(Gui&)). Each frame the list of draw
// commands is cleared just before the GUI hooks run and filled by them; it stays readable until the
// next frame's GUI phase, for the desktop's renderer and for tests. Rectangles are GUI units with the
// origin at the top-left, y down. A screen of the reference size, 1280x720, is 1280x720 units; other
// screens scale the units as the HUD's canvases scale theirs (by the geometric mean of the width's and
// the height's ratios), so that GUI drawing keeps its size and place against the HUD on any window.
// screenWidth() and screenHeight() are the screen's size in these units.
//
//   void Crosshair::drawGui(engine::Gui& gui) {
//     gui.box({gui.screenWidth() / 2.0f - 1, gui.screenHeight() / 2.0f - 10, 2, 8}, style);
//   }
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Texture2D;

struct GuiStyle {
  GW_REFLECT(GuiStyle);
  int fontSize = 0;  // 0 = the renderer's default size
  Color textColor = colors::white;
  Texture2D* background = nullptr;  // drawn stretched over the rectangle; none = nothing behind
};

struct GuiCommand {
  enum class Kind { Label, Box };
  Kind kind = Kind::Label;
  Rect rect;
  std::string text;
  GuiStyle style;
};

class Gui : public Service {
 public:
  explicit Gui(Runtime& rt);
  ~Gui() override;

  void label(const Rect& rect, std::string_view text, const GuiStyle& style = {});
  void box(const Rect& rect, const GuiStyle& style = {});

  int screenWidth() const;
  int screenHeight() const;
  // Screen pixels per GUI unit.
  static float scale();

  const std::vector<GuiCommand>& commands() const { return commands_; }

 private:
  Runtime& runtime_;
  std::vector<GuiCommand> commands_;
};

}  // namespace engine
