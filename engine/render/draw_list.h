#pragma once
// One frame's drawing, as the render service hands it to a platform's renderer: no scene objects, no
// components, no graphics library. The world part is a list of camera views in drawing order
// (increasing depth), each with what that camera sees (its culling mask applied, the see-through shapes
// sorted far to near, the lines turned into ribbons that face it); then the UI in drawing order:
// world-space canvases, screen-space canvases by sorting order, the immediate-mode GUI, overlay panels
// (nested canvases that sort themselves) by sorting order, world labels.
//
// World units and matrices follow engine::Camera (OpenGL conventions for the view and projection).
// UI coordinates are window pixels with the origin at the top-left, y down.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

enum class PrimitiveShape;  // engine/fx/renderer.h
class Model;                // engine/fx/model.h

// The clips a skinned model shows, by name, each at a time over its length (counting loops: 2.5 is
// halfway through the third loop of a looping clip; past 1 a clip that does not loop holds its end).
// During a blend `from` fades out as `blend` goes from 0 to 1. A name the model has no clip for falls back
// to `from`, then to the rest pose.
struct ModelPose {
  std::string_view clip;
  float time = 0;
  bool loop = false;
  std::string_view from;
  float fromTime = 0;
  bool fromLoop = false;
  float blend = 1;
};

// A primitive shape or a model, placed and coloured; `color.a` below 1 makes it see-through. `texture` is
// 0 or DrawList::textures[texture - 1], repeated every `textureScale` world units (0: once per face). A
// model
// (`modelAsset`) is drawn in its own colours times `color`, and eaten away where its dissolve amount (0 =
// whole, 1 = gone) passes a pattern over its surface.
struct MeshDraw {
  PrimitiveShape shape{};
  bool unlit = false;
  uint16_t texture = 0;
  float textureScale = 0;
  Color color;
  Mat4 model{1.0f};
  const Model* modelAsset = nullptr;
  float dissolve = 0;
  ModelPose pose;
};

struct PointLightDraw {
  Vec3 position{0, 0, 0};
  Vec3 color{0, 0, 0};  // already scaled by the intensity
  float range = 0;
};

// One particle as a round point of `size` world units; the colour fades with its age.
struct ParticleDraw {
  Vec3 position{0, 0, 0};
  Color color;
  float size = 0;
};

struct RibbonVertex {
  Vec3 position{0, 0, 0};
  Color color;
};

// A run of DrawList::particles, one particle system's.
struct ParticleRun {
  uint32_t first = 0;
  uint32_t count = 0;
};

struct CameraView {
  Mat4 viewProjection{1.0f};
  Vec3 eye{0, 0, 0};
  Color background;
  bool clearColor = true;  // clear to `background` first
  bool sky = false;        // with clearColor: draw the night sky, `background` at its horizon
  bool clearDepth = true;
  float fieldOfView = 60;  // vertical, degrees
  float farClip = 1000;
  std::vector<uint32_t> opaque;       // indices of DrawList::meshes, in drawing order
  std::vector<uint32_t> transparent;  // the same, far to near
  std::vector<RibbonVertex> ribbons;  // line and trail renderers: triangles, three vertices each
  std::vector<ParticleRun> particles;
};

// A run of text in one size and colour; '\n' breaks the line.
struct UiTextRun {
  std::string text;
  float size = 14;  // pixels
  Color color;
};

struct UiItem {
  enum class Kind : uint8_t {
    Rect,     // axis-aligned rectangle from `a` (min) to `b` (max)
    Quad,     // four corners, points[first..first+4), in order around the quad
    Polygon,  // convex polygon of `count` points from `first`
    Circle,   // centre `a`, radius `b.x`
    TextBox,  // runs[first..first+count) laid out in the box `a` (top-left) to `b` (bottom-right):
              // lines at least `size` pixels tall, placed by `alignment` (engine::TextAlignment)
    Label,    // `text` at `size` pixels: from the top-left `a`, or centred in the box of top-left
              // `a` and size `b` when `centred`
  };
  Kind kind = Kind::Rect;
  bool centred = false;
  int alignment = 0;
  Color color;  // shapes and labels; a text box colours each run
  Vec2 a{0, 0};
  Vec2 b{0, 0};
  uint32_t first = 0;
  uint32_t count = 0;
  float size = 0;
  std::string text;
};

struct DrawList {
  int width = 0;  // the viewport, pixels
  int height = 0;

  // The first directional light, if any (else the renderer's own daylight), and the point lights.
  bool hasSun = false;
  Vec3 sunDirection{0, -1, 0};  // unit, the way the light travels
  Vec3 sunColor{0, 0, 0};       // already scaled by the intensity
  std::vector<PointLightDraw> pointLights;

  std::vector<MeshDraw> meshes;
  std::vector<std::string> textures;  // names of the surface textures the meshes use
  std::vector<ParticleDraw> particles;
  std::vector<CameraView> cameras;  // increasing depth; none: nothing to show

  std::vector<UiItem> ui;  // in drawing order
  std::vector<Vec2> uiPoints;
  std::vector<UiTextRun> uiRuns;
};

}  // namespace engine
