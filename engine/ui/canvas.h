#pragma once
// Canvases: the roots of UI trees. A screen-space canvas covers the screen; with a reference resolution
// its UI units scale to the screen (matching its width, its height or between, by
// `matchWidthOrHeight`). A world-space canvas is a rectangle of its own UiRect size placed by its
// transform (health bars over enemies); it gets no pointer events. A disabled canvas hides its tree.
// A canvas inside another is part of its tree, unless it overrides the sorting: then it is drawn, and
// hit by pointers, by its own sorting order among the outermost canvases (an overlay panel over the
// whole HUD and the on-screen controls), still laid out and scaled by the outermost canvas.
// Canvas groups fade (alpha) and lock (interactable, blocksRaycasts) everything below them.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class SceneObject;

enum class RenderMode { ScreenSpace, WorldSpace };

template <class E>
struct EnumNames;
template <>
struct EnumNames<RenderMode> {
  static std::vector<std::pair<std::string, int>> values();
};

class Canvas : public Component {
 public:
  GW_REFLECT(Canvas);

  RenderMode renderMode = RenderMode::ScreenSpace;
  int sortingOrder = 0;            // higher draws on top and is hit first
  bool overrideSorting = false;    // a nested canvas: drawn by its own sorting order
  Vec2 referenceResolution{0, 0};  // 0 = one UI unit per pixel
  float matchWidthOrHeight = 0;    // 0 = scale with the width, 1 = with the height

  // Pixels per UI unit.
  float scaleFactor() const;

  // The outermost canvas above `object` (or on it), or null.
  static Canvas* rootOf(const SceneObject& object);
  // The canvas whose sorting order places `object`: the nearest one, from it up, that overrides the
  // sorting, else the outermost; null outside canvases.
  static Canvas* sortingCanvasOf(const SceneObject& object);
  // This canvas is drawn by its own sorting order (outermost, or overriding it).
  bool sortsItself() const;
  // Every canvas on `object` and above it is enabled.
  static bool visible(const SceneObject& object);

  void created() override;
  void activated() override;
  void deactivated() override;
};

class CanvasGroup : public Component {
 public:
  GW_REFLECT(CanvasGroup);

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Product of the enabled groups' alphas on `object` and above it (up to one that ignores its parents).
  static float alphaOf(const SceneObject& object);
  static bool interactableAt(const SceneObject& object);
  static bool blocksRaycastsAt(const SceneObject& object);
};

}  // namespace engine
