#pragma once
// Text labels. With `richText` the text may carry tags: <b>, <i>, <color=#RRGGBB[AA]> or
// <color=name>, <size=N>, each closed by its </...>; anything else reads as plain text.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAlignment> {
  static std::vector<std::pair<std::string, int>> values();
};

// A stretch of text in one style.
struct TextRun {
  std::string text;
  Color color = colors::white;
  int fontSize = 14;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> parseRichText(std::string_view text, const Color& color, int fontSize);

class Text : public Graphic {
 public:
  GW_REFLECT(Text);

  std::string text;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool richText = true;

  // The text in styled runs (one run when rich text is off), colours with the groups' alpha.
  std::vector<TextRun> runs() const;
  // The text without its tags.
  std::string plainText() const;
};

}  // namespace engine
