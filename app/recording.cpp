/*
 * Turns input frames into lines of JSON and back, and wraps input sources so that a run can be
 * written down or played from memory. While recording, a poll takes a frame from the inner source
 * and passes it through frameToLine to the writer's stream. Reading checks the header line first,
 * then hands the remaining lines to frameFromLine, and the first bad line ends the whole read with
 * an error. The two line functions must agree on member names, array order and defaults, because
 * what one leaves out the other takes from a fresh RecordedFrame.
 */
#include "app/recording.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace app {
namespace {

using nlohmann::json;
constexpr const char* kFormat = "gravewatch-input";
// The reader accepts exactly this number, so raising it makes the reader refuse files written
// before the change.
constexpr int kVersion = 1;

json vec2(engine::Vec2 v) { return json::array({v.x, v.y}); }

// Reads a number a float can hold into `out`; false when `j` is anything else.
bool number(const json& j, float& out) {
  if (!j.is_number()) return false;
  // Read as a double first, because converting a double beyond float's range is undefined. 1e39 is
  // valid JSON but is refused here, since the largest float is about 3.4e38.
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// The size is tested before the elements are read, since indexing past the end of a const JSON
// array is undefined. A bad second number can leave out.x already changed, so a caller must drop
// the frame on false.
bool readVec2(const json& j, engine::Vec2& out) {
  return j.is_array() && j.size() == 2 && number(j[0], out.x) && number(j[1], out.y);
}

}  // namespace

// A float widens to double exactly and the JSON library prints a double so that it reads back the
// same, so the cast in number() restores the value that was played. Exact replay depends on this.
std::string frameToLine(const RecordedFrame& f) {
  const engine::InputFrame& in = f.input;
  json j = json::object();
  j["dt"] = f.dt;
  if (in.keys.any()) {
    json keys = json::array();
    for (engine::KeyCode k : engine::allKeyCodes()) {
      if (in.keys.test(static_cast<size_t>(k))) keys.push_back(std::string(engine::keyName(k)));
    }
    j["keys"] = std::move(keys);
  }
  if (in.mouseButtons != 0) j["mb"] = in.mouseButtons;
  if (in.mousePosition != engine::Vec2(0, 0)) j["pos"] = vec2(in.mousePosition);
  if (in.mouseDelta != engine::Vec2(0, 0)) j["delta"] = vec2(in.mouseDelta);
  if (in.scroll != 0) j["scroll"] = in.scroll;
  const engine::ControllerDevice& d = in.device;
  // The order of these nine is part of the file format: five button values, then four stick axes.
  // frameFromLine unpacks them by index, so a change here must be made there too.
  const float dev[9] = {d.action1.value, d.action2.value, d.action3.value, d.action4.value, d.rightTrigger.value,
                        d.direction.x,   d.direction.y,   d.rightStick.x,  d.rightStick.y};
  // One non-zero value writes all nine, which keeps each at its index; a controller at rest writes
  // nothing.
  if (std::any_of(std::begin(dev), std::end(dev), [](float v) { return v != 0; })) {
    j["dev"] = json::array();
    for (float v : dev) j["dev"].push_back(v);
  }
  if (!in.touches.empty()) {
    json touches = json::array();
    for (const engine::Touch& t : in.touches) touches.push_back(json::array({t.id, t.position.x, t.position.y}));
    j["touch"] = std::move(touches);
  }
  // Without an indent argument dump() adds no line breaks, which keeps one frame on one line.
  return j.dump();
}

engine::Result<RecordedFrame> frameFromLine(const std::string& line) {
  // With exceptions turned off, a syntax error gives a discarded value, tested next, instead of a
  // throw.
  const json j = json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return engine::Error{"not a JSON object"};
  RecordedFrame f;
  engine::InputFrame& in = f.input;
  // The JSON object hands its members over sorted by name, not in file order, so no branch may
  // rely on another having run.
  for (const auto& [key, value] : j.items()) {
    if (key == "dt") {
      if (!number(value, f.dt) || f.dt < 0 || f.dt > 1) return engine::Error{"\"dt\" must be a frame time of 0 to 1 s"};
    } else if (key == "keys") {
      if (!value.is_array()) return engine::Error{"\"keys\" must be a list of key names"};
      for (const json& k : value) {
        // A value that is not a string and a name that is not known both give an empty optional,
        // so one test refuses both. A repeated name only sets the same bit again.
        const auto code = k.is_string() ? engine::keyFromName(k.get<std::string>()) : std::nullopt;
        if (!code || *code == engine::KeyCode::None) return engine::Error{"unknown key " + k.dump()};
        in.keys.set(static_cast<size_t>(*code));
      }
    } else if (key == "mb") {
      // The value must be below 1 shifted by the button count, so no bit beyond the known buttons
      // gets through.
      if (!value.is_number_unsigned() || value.get<uint64_t>() >= (1u << engine::kMouseButtonCount)) {
        return engine::Error{"\"mb\" must be a set of mouse-button bits"};
      }
      in.mouseButtons = value.get<uint32_t>();
    } else if (key == "pos") {
      if (!readVec2(value, in.mousePosition)) return engine::Error{"\"pos\" must be [x, y]"};
    } else if (key == "delta") {
      if (!readVec2(value, in.mouseDelta)) return engine::Error{"\"delta\" must be [x, y]"};
    } else if (key == "scroll") {
      if (!number(value, in.scroll)) return engine::Error{"\"scroll\" must be a number"};
    } else if (key == "dev") {
      float v[9];
      if (!value.is_array() || value.size() != 9) return engine::Error{"\"dev\" must list 9 controller values"};
      for (size_t i = 0; i < 9; ++i) {
        // Indices 0 to 4 are buttons and 5 to 8 are stick axes: -0.5 is refused at index 4 and
        // accepted at index 5.
        const float limit = i < 5 ? 0 : -1;
        if (!number(value[i], v[i]) || v[i] < limit || v[i] > 1) {
          return engine::Error{"\"dev\" values are buttons in 0..1 and sticks in -1..1"};
        }
      }
      engine::ControllerDevice& d = in.device;
      d.action1.value = v[0];
      d.action2.value = v[1];
      d.action3.value = v[2];
      d.action4.value = v[3];
      d.rightTrigger.value = v[4];
      d.direction.x = v[5];
      d.direction.y = v[6];
      d.rightStick.x = v[7];
      d.rightStick.y = v[8];
    } else if (key == "touch") {
      if (!value.is_array()) return engine::Error{"\"touch\" must be a list of [id, x, y]"};
      for (const json& t : value) {
        engine::Touch touch;
        // The id needs the separate unsigned test because a huge value wraps when read as int64_t:
        // 18446744073709551615 would become -1 and pass the range check.
        if (!t.is_array() || t.size() != 3 || !t[0].is_number_integer() || !number(t[1], touch.position.x) ||
            !number(t[2], touch.position.y) || t[0].get<int64_t>() < INT32_MIN || t[0].get<int64_t>() > INT32_MAX ||
            (t[0].is_number_unsigned() && t[0].get<uint64_t>() > INT32_MAX)) {
          return engine::Error{"\"touch\" must be a list of [id, x, y] (a whole-number id)"};
        }
        touch.id = static_cast<int>(t[0].get<int64_t>());
        in.touches.push_back(touch);
      }
    } else {
      // The name comes from the file and can be of any length, so the message quotes at most 80
      // characters of it.
      return engine::Error{"unknown member \"" + key.substr(0, 80) + "\""};
    }
  }
  // A missing frame time would look like a valid 0 in f.dt, so the member itself is looked for.
  if (!j.contains("dt")) return engine::Error{"missing \"dt\""};
  return f;
}

engine::Result<Recording> readRecording(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return engine::Error{file.string() + ": cannot open"};
  return readRecording(in, file.string());
}

engine::Result<Recording> readRecording(std::istream& in, const std::string& name) {
  auto fail = [&](size_t line, const std::string& why) {
    return engine::Error{name + ":" + std::to_string(line) + ": " + why};
  };
  std::string line;
  // This fails only when there is nothing to read; a blank first line gets past it and is refused
  // as a bad header below.
  if (!std::getline(in, line)) return fail(1, "empty file, expected a gravewatch input recording");
  const json head = json::parse(line, nullptr, false);
  // Every member of the header is checked for its type: a file is outside input.
  const auto format = head.is_object() ? head.find("format") : head.end();
  if (head.is_discarded() || !head.is_object() || format == head.end() || !format->is_string() ||
      format->get_ref<const std::string&>() != kFormat) {
    return fail(1, "not a gravewatch input recording (its first line has no \"format\":\"gravewatch-input\")");
  }
  // Tested before the other members, so a file of another version is refused for its version and
  // not for a member this reader does not know.
  const auto version = head.find("version");
  if (version == head.end() || !version->is_number_unsigned() || version->get<uint64_t>() != kVersion)
    return fail(1, "unsupported recording version (this game reads \"version\":1)");
  // Members the header leaves out keep the defaults of RecordingHeader.
  Recording r;
  for (const auto& [key, value] : head.items()) {
    if (key == "format" || key == "version") continue;
    if (key == "scene") {
      if (!value.is_string()) return fail(1, "\"scene\" must be a scene name");
      r.header.scene = value.get<std::string>();
    } else if (key == "seed") {
      if (!value.is_number_unsigned()) return fail(1, "\"seed\" must be a whole number from 0 to 18446744073709551615");
      r.header.seed = value.get<uint64_t>();
    } else if (key == "screen") {
      constexpr uint64_t kMaxSide = 16384;
      // Zero and oversized sides are refused while still 64 bits wide, so the casts to int below
      // cannot overflow.
      if (!value.is_array() || value.size() != 2 || !value[0].is_number_unsigned() || !value[1].is_number_unsigned() ||
          value[0].get<uint64_t>() == 0 || value[1].get<uint64_t>() == 0 || value[0].get<uint64_t>() > kMaxSide ||
          value[1].get<uint64_t>() > kMaxSide) {
        return fail(1, "\"screen\" must be [width, height], each from 1 to 16384");
      }
      r.header.screenWidth = static_cast<int>(value[0].get<uint64_t>());
      r.header.screenHeight = static_cast<int>(value[1].get<uint64_t>());
    } else if (key == "ads") {
      if (!value.is_boolean()) return fail(1, "\"ads\" must be true or false");
      r.header.simulatedAds = value.get<bool>();
    } else if (key == "touchFollowsUse") {
      if (!value.is_boolean()) return fail(1, "\"touchFollowsUse\" must be true or false");
      r.header.touchFollowsUse = value.get<bool>();
    } else {
      return fail(1, "unknown member \"" + key.substr(0, 80) + "\" in the header");
    }
  }
  for (size_t n = 2; std::getline(in, line); ++n) {
    if (line.empty()) continue;
    auto frame = frameFromLine(line);
    if (!frame) return fail(n, frame.error());
    r.frames.push_back(std::move(frame).value());
  }
  return r;
}

// The header line goes out before the caller gets the writer, so no frame can come ahead of it.
engine::Result<std::unique_ptr<RecordingWriter>> RecordingWriter::create(const std::filesystem::path& file,
                                                                         const RecordingHeader& header) {
  std::unique_ptr<RecordingWriter> w(new RecordingWriter);
  w->out_.open(file, std::ios::binary | std::ios::trunc);
  if (!w->out_) return engine::Error{file.string() + ": cannot write the recording"};
  const json head = {{"format", kFormat},
                     {"version", kVersion},
                     {"scene", header.scene},
                     {"seed", header.seed},
                     {"screen", json::array({header.screenWidth, header.screenHeight})},
                     {"ads", header.simulatedAds},
                     {"touchFollowsUse", header.touchFollowsUse}};
  w->out_ << head.dump() << '\n';
  return w;
}

void RecordingWriter::write(const RecordedFrame& frame) { out_ << frameToLine(frame) << '\n'; }

// A stream keeps its error state once a write has failed, so this one test after the flush also
// covers the earlier write() calls, which report nothing themselves.
bool RecordingWriter::finish() {
  out_.flush();
  return static_cast<bool>(out_);
}

// The inner source must fill the frame before it is recorded. dt_ keeps its last value, so
// setFrameTime has to be called before each poll or the previous frame's time is written again.
void RecordingSource::poll(engine::InputFrame& frame) {
  inner_->poll(frame);
  writer_.write({dt_, frame});
}

// Polling moves next_ on, so nextFrameTime() must be asked before the poll; afterwards it tells
// the time of the following frame.
void ReplaySource::poll(engine::InputFrame& frame) {
  if (done()) {
    // Past the end nothing is held any more.
    frame = engine::InputFrame{};
    return;
  }
  frame = frames_[next_++].input;
}

}  // namespace app
