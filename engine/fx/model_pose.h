#pragma once
// Posing a skinned model (engine/fx/model_data.h): the joint matrices that take its vertices from the
// bind pose to a clip's pose at a time, optionally blended with a second clip.
#include <string_view>
#include <vector>

#include "engine/fx/model_data.h"

namespace engine {

struct ModelPoseRequest {
  int clip = -1;       // -1: the rest pose
  float time = 0;      // seconds, clamped to the clip
  int blendClip = -1;  // a clip faded towards `clip`, or -1
  float blendTime = 0;
  float blend = 1;  // the weight of `clip` over `blendClip`, 0..1
};

// One matrix per joint, into `out` (resized). A model without a skin gets none.
void poseJoints(const ModelData& model, const ModelPoseRequest& request, std::vector<Mat4>& out);

// A clip by name, at a time over its length counting loops, as an animation controller reports its
// states (1.5 = halfway through the second loop; a clip that does not loop holds its end past 1).
struct ShownClip {
  std::string_view name;
  float time = 0;
  bool loop = false;
};
// The request that shows `clip` blended from `from` by `blend` (0 = all `from`, 1 = all `clip`), the
// times stretched over the model's own clips of those names. A name the model has no clip for gives
// way to the other; with neither the model stands in its rest pose.
ModelPoseRequest poseRequest(const ModelData& model, const ShownClip& clip, const ShownClip& from, float blend);

}  // namespace engine
