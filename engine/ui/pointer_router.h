#pragma once
// Routes the pointer (the primary mouse button) and each touch to the UI, in the input phase after the
// devices are read (see pointer.h for who gets which event). Only graphics under enabled screen-space
// canvases, not shielded by a canvas group that stops raycasts, take pointer events; the top-most is
// the one on the canvas with the highest sorting order, then the one drawn last (later in the
// hierarchy).
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "engine/math/math.h"

namespace engine {

class Graphic;
class SceneObject;

class PointerRouter : public Service {
 public:
  static constexpr int kOrder = 50;  // between Input::kPollOrder and Input::kSignalsOrder

  explicit PointerRouter(Runtime& rt);

  void add(Graphic& g);
  void remove(Graphic& g);

  // The top-most graphic under a screen point that takes pointer events, or null.
  Graphic* raycast(Vec2 position) const;

 private:
  struct Press {
    int id;
    Ref<SceneObject> target;  // the object whose handlers own this pointer (null: pressed on nothing)
    Vec2 position;
    Vec2 pressPosition;
  };

  void route();

  Runtime& runtime_;
  std::vector<Graphic*> graphics_;
  std::vector<Press> presses_;
};

}  // namespace engine
