// Reading glTF 2.0 files into ModelData. The parser is tinygltf (the system's shared library); this file
// checks every index and range the parser leaves to its caller, so that a damaged file is reported, never
// read past its end.
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/fx/model.h"
#include "engine/fx/model_data.h"

namespace engine {
namespace {

namespace gl = tinygltf;

// Carries the reason for rejecting a file from any depth of the reading code up to loadModelData,
// which turns it into its error text.
struct Failure {
  std::string what;
};

[[noreturn]] void fail(std::string what) { throw Failure{std::move(what)}; }

// An accessor's elements, read one component at a time as floats (integer components normalised when
// the accessor says so), after every range was checked.
class Reader {
 public:
  // Follows the accessor to its buffer view and on to the buffer, checking each index before using
  // it. The reader keeps a pointer into the buffer's bytes and does not own them, so the model
  // must outlive it.
  Reader(const gl::Model& m, int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) fail(std::string(what) + ": no such accessor");
    const gl::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) fail(std::string(what) + ": sparse accessors are not supported");
    count_ = a.count;
    components_ = gl::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    componentType_ = a.componentType;
    normalized_ = a.normalized;
    const int componentSize = gl::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (components_ <= 0 || componentSize <= 0) fail(std::string(what) + ": unknown accessor type");
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
      fail(std::string(what) + ": accessor without a buffer view");
    const gl::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size()) fail(std::string(what) + ": no such buffer");
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    elementSize_ = static_cast<size_t>(components_) * static_cast<size_t>(componentSize);
    // A stride of 0 means that the elements are tightly packed.
    stride_ = v.byteStride ? v.byteStride : elementSize_;
    if (stride_ < elementSize_) fail(std::string(what) + ": buffer view stride shorter than an element");
    const size_t viewEnd = v.byteOffset + v.byteLength;
    // The first comparison catches a sum that wrapped around.
    if (viewEnd < v.byteOffset || viewEnd > data.size()) fail(std::string(what) + ": buffer view past its buffer");
    const size_t begin = v.byteOffset + a.byteOffset;
    // Tests whether the last element still fits, dividing instead of multiplying so that a huge
    // count cannot overflow. With 40 bytes left, 12-byte elements and stride 12, (40 - 12) / 12 =
    // 2, so count - 1 may be at most 2: three elements. An empty accessor passes, as nothing is
    // read from it.
    const bool past =
        begin < v.byteOffset || begin > viewEnd ||
        (count_ > 0 && (viewEnd - begin < elementSize_ || (count_ - 1) > (viewEnd - begin - elementSize_) / stride_));
    if (past) fail(std::string(what) + ": accessor past its buffer view");
    base_ = data.data() + begin;
  }

  size_t count() const { return count_; }
  int components() const { return components_; }

  // get and index do not check their arguments. Callers settle the number of components here first
  // and then keep the element below count().
  void expect(std::initializer_list<int> components, const char* what) const {
    if (std::find(components.begin(), components.end(), components_) == components.end())
      fail(std::string(what) + ": unexpected element type");
  }

  float get(size_t element, int component) const {
    const unsigned char* p = base_ + element * stride_;
    switch (componentType_) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied byte by byte because the data need not be aligned for a float.
        std::memcpy(&f, p + component * 4, 4);
        // A NaN or infinity becomes 0 so that it cannot spread into bounds, normals or key times.
        return std::isfinite(f) ? f : 0.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return scaled(p[component], 255.0f);
      case TINYGLTF_COMPONENT_TYPE_BYTE:
        return scaledSigned(static_cast<int8_t>(p[component]), 127.0f);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u;
        std::memcpy(&u, p + component * 2, 2);
        return scaled(u, 65535.0f);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t s;
        std::memcpy(&s, p + component * 2, 2);
        return scaledSigned(s, 32767.0f);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t u;
        std::memcpy(&u, p + component * 4, 4);
        // Divided as a double, since a float cannot hold 4294967295 exactly.
        return normalized_ ? static_cast<float>(u / 4294967295.0) : static_cast<float>(u);
      }
      default:
        fail("unsupported component type");
    }
  }

  // An unsigned integer component as it is stored (indices, joints).
  uint32_t index(size_t element, int component) const {
    const unsigned char* p = base_ + element * stride_;
    switch (componentType_) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return p[component];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u;
        std::memcpy(&u, p + component * 2, 2);
        return u;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t u;
        std::memcpy(&u, p + component * 4, 4);
        return u;
      }
      default:
        fail("indices and joints must be unsigned integers");
    }
  }

 private:
  float scaled(unsigned v, float max) const {
    return normalized_ ? static_cast<float>(v) / max : static_cast<float>(v);
  }
  float scaledSigned(int v, float max) const {
    // The signed range has one more negative value than positive ones: -128 / 127 falls just below
    // -1 and is raised to -1.
    return normalized_ ? std::max(static_cast<float>(v) / max, -1.0f) : static_cast<float>(v);
  }

  const unsigned char* base_ = nullptr;
  size_t count_ = 0, elementSize_ = 0, stride_ = 0;
  int components_ = 0, componentType_ = 0;
  bool normalized_ = false;
};

// glTF's right-handed axes into the game's left-handed ones: x is mirrored.
Vec3 mirror(Vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring x leaves a turn about x as it is and reverses turns about y and z, so a quarter turn
// to one side about y becomes a quarter turn to the other side.
Quat mirror(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }
// Applies the mirror on both sides of the matrix, which negates the first row and the first
// column. Their shared corner would be negated twice, so the loop starts at 1 and leaves it alone.
Mat4 mirror(Mat4 m) {
  for (int i = 1; i < 4; ++i) {
    m[0][i] = -m[0][i];
    m[i][0] = -m[i][0];
  }
  return m;
}

// Read from right to left: scale first, then rotation, then translation, as glTF defines a node's
// transform.
Mat4 localMatrix(const ModelNode& n) {
  return glm::translate(Mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) * glm::scale(Mat4(1.0f), n.scale);
}

// The nodes, parents before children, with the map from the file's indices to ours.
void readNodes(const gl::Model& m, ModelData& out, std::vector<int>& order) {
  const size_t n = m.nodes.size();
  std::vector<int> parent(n, -1);
  for (size_t i = 0; i < n; ++i) {
    for (int c : m.nodes[i].children) {
      if (c < 0 || static_cast<size_t>(c) >= n) fail("node " + std::to_string(i) + " has a child that does not exist");
      // This also refuses a child listed twice under one node and a node that lists itself.
      if (parent[static_cast<size_t>(c)] != -1 || static_cast<size_t>(c) == i)
        fail("node " + std::to_string(c) + " has more than one parent");
      parent[static_cast<size_t>(c)] = static_cast<int>(i);
    }
  }
  // order[i] will be the position in out.nodes of the file's node i. Joints, meshes and clips name
  // nodes by file index and are translated through it.
  order.assign(n, -1);
  std::vector<int> queue;
  for (size_t i = 0; i < n; ++i)
    if (parent[i] == -1) queue.push_back(static_cast<int>(i));
  // Walks breadth first from the roots, and a node's place in the queue is its new index, so
  // parents precede children. If nodes 1 and 2 are roots and 0 is a child of 2, the queue is 1, 2,
  // 0 and order is {2, 0, 1}. The queue grows during the loop, hence the index instead of an
  // iterator.
  for (size_t q = 0; q < queue.size(); ++q) {
    const auto i = static_cast<size_t>(queue[q]);
    order[i] = static_cast<int>(q);
    for (int c : m.nodes[i].children) queue.push_back(c);
  }
  // Nodes in a loop all have a parent, so no root leads to them and they are missing from the
  // queue.
  if (queue.size() != n) fail("the nodes' children form a loop");
  out.nodes.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const gl::Node& src = m.nodes[i];
    ModelNode& dst = out.nodes[static_cast<size_t>(order[i])];
    dst.name = src.name;
    dst.parent = parent[i] < 0 ? -1 : order[static_cast<size_t>(parent[i])];
    if (src.matrix.size() == 16) {
      Mat4 mat;
      // glTF stores matrices column by column, as glm does, so k / 4 is the column and k % 4 the
      // row.
      for (int k = 0; k < 16; ++k) mat[k / 4][k % 4] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
      Vec3 skew;
      Vec4 perspective;
      // A ModelNode has no place for skew or perspective, so those two results are dropped.
      glm::decompose(mat, dst.scale, dst.rotation, dst.translation, skew, perspective);
    } else {
      if (src.translation.size() == 3)
        dst.translation = Vec3(src.translation[0], src.translation[1], src.translation[2]);
      // The file's order is (x, y, z, w), while Quat's constructor takes w first. Parts the file
      // leaves out keep ModelNode's defaults.
      if (src.rotation.size() == 4)
        dst.rotation = glm::normalize(Quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                           static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
      if (src.scale.size() == 3) dst.scale = Vec3(src.scale[0], src.scale[1], src.scale[2]);
    }
    // Scale needs no mirroring: a factor along x is the same on either side.
    dst.translation = mirror(dst.translation);
    dst.rotation = mirror(dst.rotation);
  }
}

// Keeps the file's joint order, because vertices name joints by their position in this list. It
// has to run before readPrimitive handles a skinned mesh, which checks its joint indices against
// out.joints.
void readSkin(const gl::Model& m, int skinIndex, const std::vector<int>& order, ModelData& out) {
  const gl::Skin& skin = m.skins[static_cast<size_t>(skinIndex)];
  if (skin.joints.empty()) fail("skin " + std::to_string(skinIndex) + " has no joints");
  if (skin.joints.size() > kMaxModelJoints)
    fail("skin " + std::to_string(skinIndex) + " has " + std::to_string(skin.joints.size()) + " joints, more than " +
         std::to_string(kMaxModelJoints));
  for (int j : skin.joints) {
    if (j < 0 || static_cast<size_t>(j) >= order.size()) fail("skin joint is not a node");
    out.joints.push_back(order[static_cast<size_t>(j)]);
  }
  // Identity matrices stand when the file gives none, as glTF prescribes.
  out.inverseBind.assign(out.joints.size(), Mat4(1.0f));
  if (skin.inverseBindMatrices >= 0) {
    Reader r(m, skin.inverseBindMatrices, "inverse bind matrices");
    r.expect({16}, "inverse bind matrices");
    if (r.count() < out.joints.size()) fail("fewer inverse bind matrices than joints");
    for (size_t j = 0; j < out.joints.size(); ++j) {
      Mat4 mat;
      for (int k = 0; k < 16; ++k) mat[k / 4][k % 4] = r.get(j, k);
      // Mirrored like the nodes and the positions, so that node transform times inverse bind
      // matrix stays consistent: the two mirrors between them cancel.
      out.inverseBind[j] = mirror(mat);
    }
  }
}

// A missing material gives 0. Otherwise the brightest emission channel counts, limited to 0..1:
// (0.2, 0.8, 0.1) glows 0.8.
float materialGlow(const gl::Model& m, int material) {
  if (material < 0 || static_cast<size_t>(material) >= m.materials.size()) return 0;
  const std::vector<double>& e = m.materials[static_cast<size_t>(material)].emissiveFactor;
  return e.size() == 3 ? std::clamp(static_cast<float>(std::max({e[0], e[1], e[2]})), 0.0f, 1.0f) : 0.0f;
}

Vec4 materialColor(const gl::Model& m, int material) {
  // White is neutral here, because vertex colours are multiplied onto this value.
  if (material < 0 || static_cast<size_t>(material) >= m.materials.size()) return {1, 1, 1, 1};
  const std::vector<double>& c = m.materials[static_cast<size_t>(material)].pbrMetallicRoughness.baseColorFactor;
  if (c.size() != 4) return {1, 1, 1, 1};
  return Vec4(c[0], c[1], c[2], c[3]);
}

// Appends one triangle primitive. `place` takes positions into the model's space (identity for a skinned
// mesh); `skinned` reads its joints and weights.
void readPrimitive(const gl::Model& m, const gl::Primitive& p, const Mat4& place, bool skinned, ModelData& out) {
  // A mode of -1 is accepted too and read as triangles, glTF's default mode.
  if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) fail("only triangle meshes are supported");
  auto attribute = [&](const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
  };
  const int positionIndex = attribute("POSITION");
  if (positionIndex < 0) fail("a mesh has no positions");
  Reader positions(m, positionIndex, "positions");
  positions.expect({3}, "positions");
  // The file's triangle indices count from this primitive's own first vertex; first is the offset
  // that moves them into the shared list.
  const size_t first = out.vertices.size();
  const size_t count = positions.count();
  // Testing count by itself first keeps the sum from wrapping. The limit of 16777216 vertices for
  // the whole model also keeps the indices well within 32 bits.
  if (count > (size_t{1} << 24) || first + count > (size_t{1} << 24)) fail("too many vertices");
  const Vec4 base = materialColor(m, p.material);
  const float glow = materialGlow(m, p.material);
  // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2 turns
  // the surface direction (1, -1, 0) into (2, -1, 0) and its normal (1, 1, 0) into (0.5, 1, 0),
  // still at a right angle.
  const glm::mat3 normalPlace = glm::transpose(glm::inverse(glm::mat3(place)));
  out.vertices.resize(first + count);
  for (size_t i = 0; i < count; ++i) {
    ModelVertex& v = out.vertices[first + i];
    // The mirror comes before the placement, because place was built from nodes that are already
    // mirrored.
    const Vec3 at = Vec3(place * Vec4(mirror({positions.get(i, 0), positions.get(i, 1), positions.get(i, 2)}), 1));
    std::copy_n(&at.x, 3, v.position);
    // Zero is the starting value for the sums at the end, which build normals when the file has
    // none.
    std::fill_n(v.normal, 3, 0.0f);
    std::copy_n(&base.x, 4, v.color);
    std::fill_n(v.joints, 4, uint16_t{0});
    std::fill_n(v.weights, 4, 0.0f);
    v.glow = glow;
  }
  if (int n = attribute("NORMAL"); n >= 0) {
    Reader normals(m, n, "normals");
    normals.expect({3}, "normals");
    if (normals.count() != count) fail("normals and positions differ in number");
    for (size_t i = 0; i < count; ++i) {
      const Vec3 nn = normalizedOrZero(normalPlace * mirror({normals.get(i, 0), normals.get(i, 1), normals.get(i, 2)}));
      std::copy_n(&nn.x, 3, out.vertices[first + i].normal);
    }
  }
  if (int c = attribute("COLOR_0"); c >= 0) {
    Reader colors(m, c, "colours");
    colors.expect({3, 4}, "colours");
    if (colors.count() != count) fail("colours and positions differ in number");
    // Multiplies onto the material's base colour. With three components the alpha stays the
    // material's.
    for (size_t i = 0; i < count; ++i)
      for (int k = 0; k < colors.components(); ++k) out.vertices[first + i].color[k] *= colors.get(i, k);
  }
  if (skinned) {
    const int ji = attribute("JOINTS_0"), wi = attribute("WEIGHTS_0");
    if (ji < 0 || wi < 0) fail("a skinned mesh has no joints or weights");
    Reader joints(m, ji, "joints"), weights(m, wi, "weights");
    joints.expect({4}, "joints");
    weights.expect({4}, "weights");
    if (joints.count() != count || weights.count() != count) fail("joints, weights and positions differ in number");
    for (size_t i = 0; i < count; ++i) {
      ModelVertex& v = out.vertices[first + i];
      float sum = 0;
      for (int k = 0; k < 4; ++k) {
        const uint32_t j = joints.index(i, k);
        const float w = std::max(0.0f, weights.get(i, k));
        // A slot without weight may carry any joint number, so the index is checked where the
        // weight counts and stored as 0 elsewhere. That keeps the stored indices within the skin.
        if (w > 0 && j >= out.joints.size()) fail("a vertex names a joint the skin does not have");
        v.joints[k] = static_cast<uint16_t>(w > 0 ? j : 0);
        v.weights[k] = w;
        sum += w;
      }
      if (sum <= 0) {
        // With no weight at all the four joint slots are 0, so the vertex follows the skin's first
        // joint entirely.
        v.weights[0] = 1;
      } else {
        // Scales the weights to a sum of 1: 0.5 and 0.3 become 0.625 and 0.375.
        for (float& w : v.weights) w /= sum;
      }
    }
  }
  // Mirroring x turned every triangle over; so does a placement that mirrors. Turn them back.
  const bool flip = glm::determinant(glm::mat3(place)) >= 0;
  // Indices are checked against this primitive's vertices before first is added, so they cannot
  // reach into another primitive. With first = 10 and flip set, the triangle (0, 1, 2) is stored
  // as 10, 12, 11.
  auto addTriangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    if (a >= count || b >= count || c >= count) fail("a triangle names a vertex the mesh does not have");
    out.indices.insert(out.indices.end(),
                       {static_cast<uint32_t>(first + a), static_cast<uint32_t>(first + (flip ? c : b)),
                        static_cast<uint32_t>(first + (flip ? b : c))});
  };
  // Marks where this primitive's triangles begin, for the normals pass below.
  const size_t firstIndex = out.indices.size();
  if (p.indices >= 0) {
    Reader indices(m, p.indices, "indices");
    indices.expect({1}, "indices");
    if (indices.count() % 3 != 0) fail("a triangle list whose length is not a multiple of 3");
    for (size_t i = 0; i + 2 < indices.count(); i += 3)
      addTriangle(indices.index(i, 0), indices.index(i + 1, 0), indices.index(i + 2, 0));
  } else {
    if (count % 3 != 0) fail("a triangle list whose length is not a multiple of 3");
    for (size_t i = 0; i + 2 < count; i += 3)
      addTriangle(static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1), static_cast<uint32_t>(i + 2));
  }
  // Without normals in the file, each vertex takes the normals of its triangles.
  if (attribute("NORMAL") < 0) {
    for (size_t t = firstIndex; t < out.indices.size(); t += 3) {
      ModelVertex* v[3] = {&out.vertices[out.indices[t]], &out.vertices[out.indices[t + 1]],
                           &out.vertices[out.indices[t + 2]]};
      const Vec3 a(v[0]->position[0], v[0]->position[1], v[0]->position[2]);
      const Vec3 b(v[1]->position[0], v[1]->position[1], v[1]->position[2]);
      const Vec3 c(v[2]->position[0], v[2]->position[1], v[2]->position[2]);
      // The cross product is left at its full length, twice the triangle's area, so larger
      // triangles weigh more in a shared vertex's normal. The corners are in their stored order,
      // after any swap.
      const Vec3 n = glm::cross(b - a, c - a);
      for (ModelVertex* x : v)
        for (int k = 0; k < 3; ++k) x->normal[k] += n[k];
    }
    for (size_t i = first; i < out.vertices.size(); ++i) {
      float* n = out.vertices[i].normal;
      // A vertex that no triangle uses, or whose sums cancel out, keeps a zero normal instead of
      // dividing by zero.
      const Vec3 nn = normalizedOrZero({n[0], n[1], n[2]});
      std::copy_n(&nn.x, 3, n);
    }
  }
}

void readMeshes(const gl::Model& m, const std::vector<int>& order, ModelData& out) {
  // The node tree's rest pose, for placing meshes without a skin.
  std::vector<Mat4> global(out.nodes.size());
  // One pass is enough because parents come first: global of the parent is ready when a child
  // needs it.
  for (size_t i = 0; i < out.nodes.size(); ++i) {
    const Mat4 local = localMatrix(out.nodes[i]);
    global[i] = out.nodes[i].parent < 0 ? local : global[static_cast<size_t>(out.nodes[i].parent)] * local;
  }
  int skin = -1;
  for (const gl::Node& n : m.nodes) {
    if (n.mesh < 0) continue;
    if (n.skin >= 0) {
      if (static_cast<size_t>(n.skin) >= m.skins.size()) fail("a node names a skin that does not exist");
      if (skin >= 0 && skin != n.skin) fail("meshes of more than one skin");
      skin = n.skin;
    }
  }
  bool unskinned = false;
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    if (m.nodes[i].mesh >= 0 && m.nodes[i].skin < 0) unskinned = true;
  }
  // skinned() speaks for the whole model, which is drawn either posed by its joints or placed by
  // its nodes, so the two kinds cannot be mixed.
  if (skin >= 0 && unskinned) fail("meshes with and without a skin in one model");
  if (skin >= 0) readSkin(m, skin, order, out);
  // A mesh named by two nodes is appended once for each of them, with that node's own placement.
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const gl::Node& n = m.nodes[i];
    if (n.mesh < 0) continue;
    if (static_cast<size_t>(n.mesh) >= m.meshes.size()) fail("a node names a mesh that does not exist");
    // A skinned mesh ignores its node's transform: the joints place it.
    const Mat4 place = n.skin >= 0 ? Mat4(1.0f) : global[static_cast<size_t>(order[i])];
    for (const gl::Primitive& p : m.meshes[static_cast<size_t>(n.mesh)].primitives)
      readPrimitive(m, p, place, n.skin >= 0, out);
  }
  if (out.indices.empty()) fail("the model has no triangles");
  // The box starts inside out, so the first vertex sets both corners. There is at least one, since
  // a triangle was required above.
  Vec3 lo(kInfinity), hi(-kInfinity);
  for (const ModelVertex& v : out.vertices) {
    const Vec3 p(v.position[0], v.position[1], v.position[2]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  out.boundsMin = lo;
  out.boundsMax = hi;
}

// Collects a clip's channels with the file's key times first, and shifts them afterwards, when the
// earliest key of the whole clip is known.
void readClips(const gl::Model& m, const std::vector<int>& order, ModelData& out) {
  for (const gl::Animation& a : m.animations) {
    ModelClip clip;
    clip.name = a.name;
    float start = kInfinity;
    for (const gl::AnimationChannel& c : a.channels) {
      ModelChannel ch;
      if (c.target_path == "translation") {
        ch.property = ModelChannel::Property::Translation;
      } else if (c.target_path == "rotation") {
        ch.property = ModelChannel::Property::Rotation;
      } else if (c.target_path == "scale") {
        ch.property = ModelChannel::Property::Scale;
      } else {
        continue;  // morph target weights: not drawn
      }
      if (c.target_node < 0 || static_cast<size_t>(c.target_node) >= order.size())
        fail("clip " + a.name + " animates a node that does not exist");
      if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= a.samplers.size())
        fail("clip " + a.name + " has a channel without a sampler");
      ch.node = order[static_cast<size_t>(c.target_node)];
      const gl::AnimationSampler& s = a.samplers[static_cast<size_t>(c.sampler)];
      const bool cubic = s.interpolation == "CUBICSPLINE";
      ch.step = s.interpolation == "STEP";
      Reader times(m, s.input, "clip times"), values(m, s.output, "clip values");
      times.expect({1}, "clip times");
      values.expect({ch.property == ModelChannel::Property::Rotation ? 4 : 3}, "clip values");
      // A channel without keys is left out, so the front() and back() calls on times below have an
      // element to return.
      if (times.count() == 0) continue;
      if (values.count() != times.count() * (cubic ? 3 : 1))
        fail("clip " + a.name + " has keys and values that differ in number");
      for (size_t k = 0; k < times.count(); ++k) {
        const float t = times.get(k, 0);
        // Equal neighbouring times are let through; a step backwards is refused.
        if (!ch.times.empty() && t < ch.times.back()) fail("clip " + a.name + " has keys out of order");
        ch.times.push_back(t);
        // A cubic spline's keys hold (in-tangent, value, out-tangent): the value is kept, drawn linear.
        const size_t at = cubic ? k * 3 + 1 : k;
        Vec4 v(values.get(at, 0), values.get(at, 1), values.get(at, 2),
               values.components() == 4 ? values.get(at, 3) : 0.0f);
        if (ch.property == ModelChannel::Property::Rotation) {
          // The same mirroring as for a Quat, written out for the (x, y, z, w) order of the stored
          // values.
          v = {v.x, -v.y, -v.z, v.w};
          // A rotation of almost no length cannot be normalised, so it becomes the identity.
          if (glm::length(v) < 1e-6f) v = {0, 0, 0, 1};
          v = glm::normalize(v);
        } else if (ch.property == ModelChannel::Property::Translation) {
          v.x = -v.x;
        }
        ch.values.push_back(v);
      }
      start = std::min(start, ch.times.front());
      clip.channels.push_back(std::move(ch));
    }
    for (ModelChannel& ch : clip.channels) {
      // One common shift keeps the channels in step with one another. Channels starting at 0.5 and
      // 1.0 move to 0 and 0.5, and a last key at 2.0 gives a length of 1.5.
      for (float& t : ch.times) t -= start;
      clip.length = std::max(clip.length, ch.times.back());
    }
    out.clips.push_back(std::move(clip));
  }
}

// Images are not used: a model is drawn in its materials' colours.
bool skipImage(gl::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  // Reporting success lets the parser accept a file with images without decoding them.
  return true;
}

}  // namespace

// When clips share a name, the first one in the file's order is found.
int ModelData::findClip(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// Parses the file and then reads nodes, meshes and clips in that order, since the later two need
// the node order and the rest pose. out is emptied at the start and again when a reading step
// fails, so a caller does not get half a model.
bool loadModelData(const std::filesystem::path& file, ModelData& out, std::string& error) {
  out = ModelData{};
  std::error_code ec;
  // The overload with an error code returns false instead of throwing. A folder is turned away
  // here as well.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "cannot read the file (it does not exist)";
    return false;
  }
  gl::TinyGLTF parser;
  parser.SetImageLoader(skipImage, nullptr);
  gl::Model m;
  std::string err, warn;
  // The exact extension .glb selects the binary parser; other names are read as glTF's JSON text.
  const bool binary = file.extension() == ".glb";
  const bool ok = binary ? parser.LoadBinaryFromFile(&m, &err, &warn, file.string())
                         : parser.LoadASCIIFromFile(&m, &err, &warn, file.string());
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    error = "not a valid glTF 2.0 file" + (err.empty() ? std::string() : ": " + err);
    return false;
  }
  try {
    std::vector<int> order;
    readNodes(m, out, order);
    readMeshes(m, order, out);
    readClips(m, order, out);
  } catch (const Failure& f) {
    out = ModelData{};
    error = "damaged glTF file: " + f.what;
    return false;
  }
  return true;
}

}  // namespace engine

namespace engine {

bool loadModel(const Model& model, const std::filesystem::path& dir, ModelData& out, std::string& error) {
  const std::filesystem::path file(model.file);
  const std::string shown = "file \"" + model.file + "\": ";
  // On Windows a path such as "C:x" has a root name without being absolute, and joining it to dir
  // could discard dir.
  bool leaves = file.empty() || file.is_absolute() || file.has_root_name();
  // Compares whole path components, so "a..b.glb" passes while "models/../x.glb" is refused, even
  // though it would end up inside the folder.
  for (const auto& part : file) leaves = leaves || part == "..";
  if (leaves) {
    error = shown + "must be a path inside the content folder";
    return false;
  }
  if (!loadModelData(dir / file, out, error)) {
    error = shown + error;
    return false;
  }
  return true;
}

}  // namespace engine
