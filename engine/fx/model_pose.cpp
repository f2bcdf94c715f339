/*
 * Turns clip names and playback positions into the joint matrices of a skinned model. The request
 * built by poseRequest carries clip indices and seconds into poseJoints, which samples the
 * channels into one local transform per node, mixes in a second set when blending, and then chains
 * nodes to their parents. The model is only read, and the scratch buffers kept between calls are
 * refilled before use.
 */
#include "engine/fx/model_pose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

struct Trs {
  Vec3 t;
  Quat r;
  Vec3 s;
};

Vec4 sample(const ModelChannel& ch, float time) {
  const std::vector<float>& ts = ch.times;
  if (time <= ts.front()) return ch.values.front();
  if (time >= ts.back()) return ch.values.back();
  // The first key strictly after time; the two returns above keep it between 1 and the last index.
  // With keys at 0, 1 and 2, time 1 gives hi 2, lo 1 and f 0, so the exact key value.
  const size_t hi = static_cast<size_t>(std::upper_bound(ts.begin(), ts.end(), time) - ts.begin());
  const size_t lo = hi - 1;
  const Vec4& a = ch.values[lo];
  const Vec4& b = ch.values[hi];
  if (ch.step) return a;
  const float span = ts[hi] - ts[lo];
  const float f = span > 0 ? (time - ts[lo]) / span : 0;
  if (ch.property != ModelChannel::Property::Rotation) return a + (b - a) * f;
  // Vec4 keys hold x, y, z, w, while the Quat constructor takes w first.
  const Quat q = slerp(Quat(a.w, a.x, a.y, a.z), Quat(b.w, b.x, b.y, b.z), f);
  return {q.x, q.y, q.z, q.w};
}

void posed(const ModelData& model, int clip, float time, std::vector<Trs>& out) {
  out.resize(model.nodes.size());
  // Start from the rest pose, so nodes or properties without a channel keep it, as does the whole
  // model when clip is out of range.
  for (size_t i = 0; i < model.nodes.size(); ++i)
    out[i] = {model.nodes[i].translation, model.nodes[i].rotation, model.nodes[i].scale};
  if (clip < 0 || static_cast<size_t>(clip) >= model.clips.size()) return;
  for (const ModelChannel& ch : model.clips[static_cast<size_t>(clip)].channels) {
    const Vec4 v = sample(ch, time);
    Trs& n = out[static_cast<size_t>(ch.node)];
    switch (ch.property) {
      case ModelChannel::Property::Translation:
        n.t = Vec3(v);
        break;
      case ModelChannel::Property::Rotation:
        n.r = Quat(v.w, v.x, v.y, v.z);
        break;
      case ModelChannel::Property::Scale:
        n.s = Vec3(v);
        break;
    }
  }
}

float clipSeconds(const ModelData& model, int clip, const ShownClip& shown) {
  const float length = model.clips[static_cast<size_t>(clip)].length;
  const float t = std::isfinite(shown.time) ? std::max(0.0f, shown.time) : 0.0f;
  // With a length of 2 seconds, a position of 1.5 gives 1 second when looping and 2 when not.
  return length * (shown.loop ? t - std::floor(t) : std::min(t, 1.0f));
}

}  // namespace

ModelPoseRequest poseRequest(const ModelData& model, const ShownClip& clip, const ShownClip& from, float blend) {
  ModelPoseRequest r;
  const int main = clip.name.empty() ? -1 : model.findClip(clip.name);
  const int previous = from.name.empty() ? -1 : model.findClip(from.name);
  if (main >= 0) {
    r.clip = main;
    r.time = clipSeconds(model, main, clip);
    // At full weight blendClip stays -1, which spares poseJoints the second sampling.
    if (previous >= 0 && blend < 1) {
      r.blendClip = previous;
      r.blendTime = clipSeconds(model, previous, from);
      r.blend = std::max(0.0f, blend);
    }
  } else if (previous >= 0) {
    r.clip = previous;
    r.time = clipSeconds(model, previous, from);
  }
  return r;
}

void poseJoints(const ModelData& model, const ModelPoseRequest& request, std::vector<Mat4>& out) {
  out.resize(model.joints.size());
  if (model.joints.empty()) return;
  thread_local std::vector<Trs> pose, other;
  thread_local std::vector<Mat4> global;
  posed(model, request.clip, request.time, pose);
  if (request.blendClip >= 0 && request.blend < 1) {
    posed(model, request.blendClip, request.blendTime, other);
    const float w = std::clamp(request.blend, 0.0f, 1.0f);
    for (size_t i = 0; i < pose.size(); ++i) {
      pose[i].t = lerp(other[i].t, pose[i].t, w);
      pose[i].r = slerp(other[i].r, pose[i].r, w);
      pose[i].s = lerp(other[i].s, pose[i].s, w);
    }
  }
  global.resize(model.nodes.size());
  // Parents must come before their children in nodes, because global[parent] is read in this same
  // pass.
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const Trs& n = pose[i];
    const Mat4 local = glm::translate(Mat4(1.0f), n.t) * glm::mat4_cast(n.r) * glm::scale(Mat4(1.0f), n.s);
    const int parent = model.nodes[i].parent;
    global[i] = parent < 0 ? local : global[static_cast<size_t>(parent)] * local;
  }
  // The inverse bind matrix applies first, taking a vertex into the joint's space, and the node's
  // posed matrix then carries it out again.
  for (size_t j = 0; j < model.joints.size(); ++j)
    out[j] = global[static_cast<size_t>(model.joints[j])] * model.inverseBind[j];
}

}  // namespace engine
