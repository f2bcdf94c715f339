/*
 * Turns label text into runs of uniform style. The parser scans once from left to right with a
 * stack of styles: an opening tag pushes a modified copy of the top style, its closing tag pops
 * it, and text between tags is appended in the style on top. A tag that is not understood stays in
 * the output as text, so bad markup is shown and not reported. Text::runs supplies the base colour
 * and size, and plainText joins the runs.
 */
#include "engine/ui/text.h"

#include <charconv>
#include <optional>

#include "engine/core/builder.h"

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<TextAlignment>::values() {
  return {{"UpperLeft", 0},   {"UpperCenter", 1}, {"UpperRight", 2},  {"MiddleLeft", 3}, {"MiddleCenter", 4},
          {"MiddleRight", 5}, {"LowerLeft", 6},   {"LowerCenter", 7}, {"LowerRight", 8}};
}

GW_DEFINE_TYPE(Text) {
  t.base<Graphic>();
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
  t.field("richText", &Text::richText);
}

namespace {

// Needs at least two characters, since it reads s.data() + 2 without looking at the length. The
// end check refuses a pair such as "1g", where parsing stops early.
std::optional<int> hexByte(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + 2, v, 16);
  if (ec != std::errc() || end != s.data() + 2) return std::nullopt;
  return v;
}

std::optional<Color> parseColor(std::string_view v) {
  // Strips one pair of matching quotes; the size test keeps a lone quote character from counting
  // as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    // Alpha starts at 1 and is replaced only by the eight-digit form: "#FF8000" gives 1, 0.502, 0
    // and alpha 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size() / 2; ++i) {
      auto b = hexByte(v.substr(i * 2, 2));
      if (!b) return std::nullopt;
      c[i] = static_cast<float>(*b) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
  }
  static const std::pair<std::string_view, Color> names[] = {
      {"black", {0, 0, 0, 1}},    {"blue", {0, 0, 1, 1}},          {"cyan", {0, 1, 1, 1}},
      {"green", {0, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"lime", {0, 1, 0, 1}},     {"magenta", {1, 0, 1, 1}},       {"orange", {1, 0.65f, 0, 1}},
      {"red", {1, 0, 0, 1}},      {"white", {1, 1, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
  };
  for (const auto& [name, color] : names)
    if (v == name) return color;
  return std::nullopt;
}

struct Style {
  std::string tag;  // the tag that opened this style ("" for the base)
  TextRun run;
};

// Applies an opening tag's body ("b", "color=red", "size=20") to a copy of `base`; nullopt if unknown.
std::optional<Style> open(std::string_view body, const TextRun& base) {
  Style s{std::string(), base};
  s.run.text.clear();
  const size_t eq = body.find('=');
  const std::string_view name = body.substr(0, eq);
  const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
  s.tag = std::string(name);
  // Bold and italic take no value, so "b=1" is not a tag.
  if ((name == "b" || name == "i") && eq == std::string_view::npos) {
    (name == "b" ? s.run.bold : s.run.italic) = true;
    return s;
  }
  if (name == "color") {
    if (auto c = parseColor(value)) {
      s.run.color = *c;
      return s;
    }
  }
  if (name == "size") {
    int size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value must be a positive number: "20px" fails the end check and "0" the last one.
    if (ec == std::errc() && end == value.data() + value.size() && size > 0) {
      s.run.fontSize = size;
      return s;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const Color& color, int fontSize) {
  // The base style has an empty tag and stays at the bottom, so back() is valid throughout the
  // scan.
  std::vector<Style> stack{{std::string(), TextRun{std::string(), color, fontSize, false, false}}};
  std::vector<TextRun> runs;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    const TextRun& style = stack.back().run;
    // Text in the same style extends the last run, so a literal tag or an empty "<b></b>" does not
    // split a run in two.
    if (!runs.empty() && runs.back().color == style.color && runs.back().fontSize == style.fontSize &&
        runs.back().bold == style.bold && runs.back().italic == style.italic) {
      runs.back().text.append(piece);
    } else {
      TextRun r = style;
      r.text = std::string(piece);
      runs.push_back(std::move(r));
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      append(text.substr(i));
      break;
    }
    append(text.substr(i, lt - i));
    const size_t gt = text.find('>', lt + 1);
    // No tag can be completed after this point, so the rest is literal, including the '<'.
    if (gt == std::string_view::npos) {
      append(text.substr(lt));
      break;
    }
    const std::string_view body = text.substr(lt + 1, gt - lt - 1);
    bool consumed = false;
    if (!body.empty() && body[0] == '/') {
      // Only the innermost open tag can be closed: in "<b><i>x</b>" the "</b>" stays as text. The
      // stored tag is the name without its value, so "</color>" closes "<color=red>".
      if (stack.size() > 1 && body.substr(1) == stack.back().tag) {
        stack.pop_back();
        consumed = true;
      }
    } else if (auto s = open(body, stack.back().run)) {
      stack.push_back(std::move(*s));
      consumed = true;
    }
    if (!consumed) append(text.substr(lt, gt - lt + 1));
    i = gt + 1;
  }
  return runs;
}

std::vector<TextRun> Text::runs() const {
  const Color c = drawColor();
  if (richText) return parseRichText(text, c, fontSize);
  // Gives no runs for empty text, as the rich text path does.
  if (text.empty()) return {};
  return {TextRun{text, c, fontSize, false, false}};
}

std::string Text::plainText() const {
  std::string out;
  for (const TextRun& r : runs()) out += r.text;
  return out;
}

}  // namespace engine
