#pragma once
// A model file's content in the game's axes, ready to draw: one list of triangles (every mesh of the
// file's default scene, coloured by its material's base colour), the node tree with its rest pose, the
// skin (the nodes that are joints and their inverse bind matrices) and the animation clips.
//
// glTF is right-handed and the game left-handed (x right, y up, z forward): loading mirrors x, so a
// model made facing glTF's +z faces the game's forward with its left side on the left.
//  - A file without a skin: each mesh is placed by its node's transform, so the model is drawn as a
//    whole with the renderer's transform.
//  - A file with a skin: its meshes are skinned by it (at most four joints per vertex) and drawn posed
//    by a clip (engine/fx/model_pose.h). Meshes of a second skin are refused.
// Clips start at time 0 (the file's first key time is taken off) and last until their last key.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// The most joints a skin may have: the skinning shader keeps one matrix per joint in its uniforms, and a
// phone's vertex shader guarantees room for 64 matrices at most, some of it used otherwise.
inline constexpr size_t kMaxModelJoints = 48;

struct ModelVertex {
  float position[3];
  float normal[3];
  float color[4];      // the material's base colour
  uint16_t joints[4];  // indices into ModelData::joints; all 0 without a skin
  float weights[4];    // summing to 1 with a skin
  float glow;          // 0 lit, 1 shining by itself (the material's emission, its brightest channel)
};

struct ModelNode {
  std::string name;
  int parent = -1;  // an earlier node, or -1 for a root
  Vec3 translation{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};

struct ModelChannel {
  enum class Property : uint8_t { Translation, Rotation, Scale };
  int node = 0;
  Property property = Property::Translation;
  bool step = false;         // hold each key until the next (else linear, rotations spherical)
  std::vector<float> times;  // increasing, the first at 0 or later
  std::vector<Vec4> values;  // xyz, or a rotation as (x, y, z, w)
};

struct ModelClip {
  std::string name;
  float length = 0;  // seconds, the last key time
  std::vector<ModelChannel> channels;
};

struct ModelData {
  std::vector<ModelVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside (as the primitive shapes)
  std::vector<ModelNode> nodes;   // parents before children
  std::vector<int> joints;        // node of each joint; empty for a model without a skin
  std::vector<Mat4> inverseBind;  // one per joint
  std::vector<ModelClip> clips;
  Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};  // of the vertices in the rest pose

  bool skinned() const { return !joints.empty(); }
  // The clip of that name, or -1.
  int findClip(std::string_view name) const;
};

// Reads a .glb or .gltf file (with its buffers). False with `error` saying what is wrong when the file
// cannot be read, is not glTF 2.0, or holds data out of its bounds (an index past the vertices, a joint
// past the skin, an accessor past its buffer...). Images are not read: models are drawn in the colours of
// their materials.
bool loadModelData(const std::filesystem::path& file, ModelData& out, std::string& error);

class Model;
// Loads the file of a model asset from the content folder `dir`, as loadModelData. The file must be a
// relative path that stays inside the folder (no "..", not absolute, not empty); the error names it.
bool loadModel(const Model& model, const std::filesystem::path& dir, ModelData& out, std::string& error);

}  // namespace engine
