// Model files: reading glTF into the game's axes, refusing damaged files, posing skinned models.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/fx/model_data.h"
#include "engine/fx/model_pose.h"

namespace {

using json = nlohmann::json;

// Encodes the buffer for the data URI. Each group of three bytes becomes 24 bits and then four
// digits; a short last group is padded with '='. The single byte 0x01 gives v = 0x010000, so the
// digits are 0 and 16 and the result is "AQ==".
std::string base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
    // widen to a negative int and set bits outside its own eight.
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[v & 63] : '=';
  }
  return out;
}

// Appends the raw bytes of the values in the host's byte order; glTF buffers are little-endian, so
// the fixture relies on a little-endian host. Callers name T explicitly because a list such as {1,
// 0, 0} would otherwise be deduced as int and store integer bits where floats are wanted.
template <class T>
void append(std::string& buffer, std::initializer_list<T> values) {
  for (T v : values) buffer.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// A triangle (positions x, y, z unit points, indices 0 1 2) bound to joint 1 of a two-joint skin: joint
// 0 at the origin, joint 1 a metre up, with a clip "Bend" that turns joint 1 a quarter turn about z
// over a second (keys at 1 s and 2 s, so the clip starts late).
json skinnedTriangle() {
  std::string b;
  append<float>(b, {1, 0, 0, 0, 1, 0, 0, 0, 1});                      // 0: positions, 36 bytes
  // The fourth index is padding that keeps the next block on a multiple of four (44). The buffer
  // view below covers 6 bytes, so the padding is never read as an index.
  append<uint16_t>(b, {0, 1, 2, 0});                                  // 36: indices (padded), 8 bytes
  // Four joint slots per vertex. The first slot is joint 1, and the matching weights below are 1,
  // 0, 0, 0, so the other three slots have no effect.
  append<uint16_t>(b, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});          // 44: joints, 24 bytes
  append<float>(b, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});             // 68: weights, 48 bytes
  // Matrices are stored column by column, so the translation is the last group of four. The second
  // matrix moves by -1 in y, which undoes the tip's rest position a metre up; at rest the skin
  // therefore leaves the vertices where they are.
  append<float>(b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,  // 116: inverse binds, 128 bytes
                    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});
  append<float>(b, {1, 2});  // 244: key times, 8 bytes
  // Half of a quarter turn is 45 degrees, whose sine and cosine are both the root of 0.5. Stored
  // as x, y, z, w, the second key (0, 0, h, h) is 90 degrees about z; the first is no turn.
  const float h = std::sqrt(0.5f);
  append<float>(b, {0, 0, 0, 1, 0, 0, h, h});  // 252: rotations, 32 bytes
  const auto view = [](int offset, int length) {
    return json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}};
  };
  // The component type has to agree with the block written above: 5126 is float and 5123 is
  // unsigned 16-bit. The view argument is an index into "bufferViews", whose order follows the
  // numbered blocks.
  const auto accessor = [](int view, int type, int count, const char* kind) {
    return json{{"bufferView", view}, {"componentType", type}, {"count", count}, {"type", kind}};
  };
  // glTF requires min and max on a POSITION accessor, so this one is completed by hand before it
  // joins the others.
  json positions = accessor(0, 5126, 3, "VEC3");
  positions["min"] = {0, 0, 0};
  positions["max"] = {1, 1, 1};
  // In nlohmann's brace syntax a list made up of pairs that start with a string becomes an object
  // and other lists become arrays, so the extra braces around "nodes" or "meshes" entries are what
  // make them arrays. The scene lists nodes 0 and 2; node 1 is reached as a child of 0. The Damage
  // cases below address these entries by index, so reordering views, accessors or nodes changes
  // what they break.
  return json{
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0, 2}}}}},
      {"nodes",
       {{{"name", "root"}, {"children", {1}}},
        {{"name", "tip"}, {"translation", {0, 1, 0}}},
        {{"name", "body"}, {"mesh", 0}, {"skin", 0}}}},
      {"meshes",
       {{{"primitives",
          {{{"attributes", {{"POSITION", 0}, {"JOINTS_0", 2}, {"WEIGHTS_0", 3}}}, {"indices", 1}, {"material", 0}}}}}}},
      {"materials",
       {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1, 1}}}}, {"emissiveFactor", {0.2, 0.75, 0}}}}},
      {"skins", {{{"joints", {0, 1}}, {"inverseBindMatrices", 4}}}},
      {"animations",
       {{{"name", "Bend"},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}},
         {"samplers", {{{"input", 5}, {"output", 6}, {"interpolation", "LINEAR"}}}}}}},
      {"accessors",
       {positions, accessor(1, 5123, 3, "SCALAR"), accessor(2, 5123, 3, "VEC4"), accessor(3, 5126, 3, "VEC4"),
        accessor(4, 5126, 2, "MAT4"), accessor(5, 5126, 2, "SCALAR"), accessor(6, 5126, 2, "VEC4")}},
      {"bufferViews",
       {view(0, 36), view(36, 6), view(44, 24), view(68, 48), view(116, 128), view(244, 8), view(252, 32)}},
      {"buffers", {{{"byteLength", b.size()}, {"uri", "data:application/octet-stream;base64," + base64(b)}}}},
  };
}

// Writes the glTF text to disk and holds the loader's two outputs. GoogleTest builds a new fixture
// for every test, so neither the model nor the error carries over from one to the next.
class ModelFile : public testing::Test {
 protected:
  std::filesystem::path file(const std::string& text, const char* name = "model.gltf") {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file. Within one process the same name is reused and the text replaced.
    const auto dir = std::filesystem::temp_directory_path() / ("gw_model_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the loader opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  engine::ModelData model;
  std::string error;
};

// Negating x turns a triangle inside out, so the loader also has to swap two indices: 0 1 2
// becomes 0 2 1. Checking the positions and the indices together catches a change that does one
// without the other.
TEST_F(ModelFile, ATriangleIsMirroredIntoTheGamesAxesAndKeepsFacingOutwards) {
  ASSERT_TRUE(engine::loadModelData(file(skinnedTriangle().dump()), model, error)) << error;
  ASSERT_EQ(model.vertices.size(), 3u);
  EXPECT_EQ(model.vertices[0].position[0], -1.0f);  // glTF's +x is the game's -x
  EXPECT_EQ(model.vertices[1].position[1], 1.0f);
  EXPECT_EQ(model.vertices[2].position[2], 1.0f);
  EXPECT_EQ(model.indices, (std::vector<uint32_t>{0, 2, 1}));  // turned back after the mirror
  EXPECT_EQ(model.vertices[0].color[1], 0.25f);                // the material's base colour
  // The emissive factor is {0.2, 0.75, 0}; the vertex keeps one number for it, here the largest of
  // the three.
  EXPECT_EQ(model.vertices[0].glow, 0.75f);                    // and its emission
  ASSERT_TRUE(model.skinned());
  EXPECT_EQ(model.vertices[1].joints[0], 1);
  EXPECT_EQ(model.vertices[1].weights[0], 1.0f);
  ASSERT_EQ(model.clips.size(), 1u);
  EXPECT_EQ(model.findClip("Bend"), 0);
  // The keys lie at 1 s and 2 s, so the length is 2 - 1 = 1 and not the last key's time.
  EXPECT_EQ(model.clips[0].length, 1.0f);  // starts at its first key
  EXPECT_EQ(model.findClip("Run"), -1);
}

// Works out the joint matrix independently in glTF's axes, mirrors it, and compares it with what
// poseJoints returns for the loaded model.
TEST_F(ModelFile, PosedJointsMatchTheMirroredPoseOfTheFile) {
  ASSERT_TRUE(engine::loadModelData(file(skinnedTriangle().dump()), model, error)) << error;
  std::vector<engine::Mat4> joints;
  // Time counts from the clip's first key, so 0.5 s falls at 1.5 s in the file, halfway between no
  // turn and 90 degrees.
  engine::poseJoints(model, {.clip = 0, .time = 0.5f}, joints);
  ASSERT_EQ(joints.size(), 2u);
  // In glTF's axes: the tip joint, a metre up, turned 45 degrees about z, times its inverse bind.
  const engine::Mat4 tip = glm::translate(engine::Mat4(1), {0, 1, 0}) *
                           glm::rotate(engine::Mat4(1), glm::radians(45.0f), {0, 0, 1}) *
                           glm::translate(engine::Mat4(1), {0, -1, 0});
  const engine::Mat4 mirror = glm::scale(engine::Mat4(1), {-1, 1, 1});
  // The mirror is its own inverse, so multiplying on both sides restates the transform in the
  // mirrored axes. The 45 degree turn about z becomes -45 degrees there, while the pivot on the y
  // axis stays put.
  const engine::Mat4 expected = mirror * tip * mirror;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(joints[1][c][r], expected[c][r], 1e-5f) << c << "," << r;
  // No channel drives joint 0 and its inverse bind is the identity, so its matrix must come out
  // exactly, without a tolerance.
  EXPECT_EQ(joints[0], engine::Mat4(1));
}

// One way to spoil a good file. The edit is applied to a fresh skinnedTriangle(), so a case
// carries a single kind of damage, and error is a part of the message that must appear.
struct Damage {
  const char* name;
  std::function<void(json&)> apply;
  const char* error;
};

class DamagedModelFile : public ModelFile, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedModelFile, IsRefusedWithTheReason) {
  json gltf = skinnedTriangle();
  GetParam().apply(gltf);
  EXPECT_FALSE(engine::loadModelData(file(gltf.dump()), model, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  // A refusal must not leave a half-read mesh behind for the caller to draw.
  EXPECT_TRUE(model.vertices.empty());
}

// The numbers behind the cases: four positions need 48 bytes and the view has 36; a view of 4000
// bytes exceeds the 284-byte buffer. Indices read as 32-bit start with 0 and 1 merged into 65536,
// and their view is widened to 12 bytes so that the size check passes and the vertex check is
// reached. With one joint in the skin, the vertices' joint 1 is too high. Moving the key times to
// offset 248 reads 2 and then the first rotation component, 0, which runs backwards.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedModelFile,
    testing::Values(
        Damage{"NotJson", [](json& j) { j = "{not json"; }, "not a valid glTF 2.0 file"},
        Damage{"AccessorPastItsView", [](json& j) { j["accessors"][0]["count"] = 4; }, "past its buffer view"},
        Damage{"ViewPastItsBuffer", [](json& j) { j["bufferViews"][0]["byteLength"] = 4000; },
               "buffer view past its buffer"},
        Damage{"IndexPastTheVertices",
               [](json& j) { j["accessors"][1]["componentType"] = 5125, j["bufferViews"][1]["byteLength"] = 12; },
               "names a vertex the mesh does not have"},
        Damage{"JointPastTheSkin", [](json& j) { j["skins"][0]["joints"] = {0}; },
               "names a joint the skin does not have"},
        Damage{"NodeInALoop", [](json& j) { j["nodes"][1]["children"] = {0}; }, "form a loop"},
        Damage{"KeysOutOfOrder",
               [](json& j) { j["bufferViews"][5]["byteOffset"] = 248, j["accessors"][5]["count"] = 2; },
               "keys out of order"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelFile, AMissingFileIsNamedAsMissing) {
  EXPECT_FALSE(engine::loadModelData("/nonexistent/zombie.glb", model, error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

// A controller state with the request it should give. A clip of -1 means none: as expectClip it
// stands for the rest pose, as expectBlendClip for no second clip.
struct Shown {
  const char* name;
  engine::ShownClip clip, from;
  float blend;
  int expectClip;
  float expectTime;
  int expectBlendClip;
};

class PoseRequest : public ModelFile, public testing::WithParamInterface<Shown> {};

// The controller's time over its clip's length is stretched over the model's clip (here 1 s long).
TEST_P(PoseRequest, MapsTheControllersStatesOntoTheModelsClips) {
  ASSERT_TRUE(engine::loadModelData(file(skinnedTriangle().dump()), model, error)) << error;
  const Shown& s = GetParam();
  // The clip times given are fractions of a clip's length. With a model clip of 1 s the fraction
  // and the expected seconds are the same number.
  const engine::ModelPoseRequest r = engine::poseRequest(model, s.clip, s.from, s.blend);
  EXPECT_EQ(r.clip, s.expectClip);
  EXPECT_NEAR(r.time, s.expectTime, 1e-5f);
  EXPECT_EQ(r.blendClip, s.expectBlendClip);
}

// A looping 2.25 keeps its fraction, 0.25, while a non-looping 3 is held at 1. When "Run" is
// unknown the outgoing "Bend" takes over alone at 0.5, with no blend partner. NAN must end as 0,
// because as a time it would spread into every matrix computed from it.
INSTANTIATE_TEST_SUITE_P(
    States, PoseRequest,
    testing::Values(
        Shown{"ALoopWrapsAround", {"Bend", 2.25f, true}, {}, 1, 0, 0.25f, -1},
        Shown{"AClipThatDoesNotLoopHoldsItsEnd", {"Bend", 3, false}, {}, 1, 0, 1, -1},
        Shown{
            "AnUnknownStateGivesWayToTheOneBlendedOut", {"Run", 0.5f, true}, {"Bend", 0.5f, false}, 0.5f, 0, 0.5f, -1},
        Shown{"NoKnownStateIsTheRestPose", {"Run", 0.5f, true}, {"Idle", 0.5f, true}, 0.5f, -1, 0, -1},
        Shown{"ABlendKeepsBothClips", {"Bend", 0.75f, false}, {"Bend", 0.5f, true}, 0.5f, 0, 0.75f, 0},
        Shown{"ATimeThatIsNotANumberStartsTheClip", {"Bend", NAN, true}, {}, 1, 0, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
