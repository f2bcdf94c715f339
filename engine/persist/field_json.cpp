/*
 * Converts between JSON and reflected fields by walking type descriptions. readValue() switches on
 * a value's kind and readFields() matches JSON members to a record's fields; they call each other
 * through lists and records, passing down the field pointer and a path for messages. A null field
 * pointer makes the same walk check without storing. Problems go to the Reader, and the bool
 * result only says that there was one. Fields that pass are stored even when others fail, so a
 * caller that wants all or nothing checks with null first. writeFields() and writeValue() recurse
 * the same way to build JSON.
 */
#include "engine/persist/field_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/layer_mask.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"

namespace engine::fieldjson {
namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

bool fail(Reader& reader, const std::string& where, const std::string& expected, const json& value) {
  reader.error(where, "expected " + expected + ", got " + describe(value));
  return false;
}

// A double holds each 32-bit integer exactly, so one range test serves all three JSON number
// types. 3.0 is accepted as 3, while 3.5 is refused.
bool readInt(const json& v, int* out, Reader& reader, const std::string& where) {
  double d = 0;
  if (v.is_number_unsigned()) {
    d = static_cast<double>(v.get<uint64_t>());
  } else if (v.is_number_integer()) {
    d = static_cast<double>(v.get<int64_t>());
  } else if (v.is_number_float()) {
    d = v.get<double>();
    if (std::trunc(d) != d) return fail(reader, where, "a whole number", v);
  } else {
    return fail(reader, where, "a whole number", v);
  }
  // Tested before the cast, because converting an out-of-range double to int is undefined.
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
    return fail(reader, where, "a whole number from -2147483648 to 2147483647", v);
  if (out) *out = static_cast<int>(d);
  return true;
}

bool readFloat(const json& v, float* out, Reader& reader, const std::string& where) {
  if (!v.is_number()) return fail(reader, where, "a number", v);
  const double d = v.get<double>();
  // The limit is tested on the double: 1e39 is a finite double but too large for a float.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    return fail(reader, where, "a number within the range of a float", v);
  if (out) *out = static_cast<float>(d);
  return true;
}

// Reads named float members ({"x":1,"y":2}) or a list of exactly as many numbers.
bool readFloats(const json& v, float* out, const char* const* names, size_t count, const std::string& expected,
                Reader& reader, const std::string& where) {
  // Numbers land in out one by one, even when a later one fails, which is why the callers pass a
  // temporary array. Reading goes on after a bad number, so each gets its own message.
  if (v.is_array()) {
    if (v.size() != count) return fail(reader, where, expected, v);
    bool ok = true;
    for (size_t i = 0; i < count; ++i)
      ok &= readFloat(v[i], out ? out + i : nullptr, reader, join(where, std::to_string(i)));
    return ok;
  }
  if (!v.is_object()) return fail(reader, where, expected, v);
  bool ok = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    size_t i = 0;
    while (i < count && it.key() != names[i]) ++i;
    // Only the first count names are allowed, so "z" is unknown to a 2-vector although kXyzw holds
    // it.
    if (i == count) {
      if (reader.strictMembers) {
        reader.error(join(where, it.key()), "unknown member of " + expected);
        ok = false;
      }
      continue;
    }
    ok &= readFloat(it.value(), out ? out + i : nullptr, reader, join(where, it.key()));
  }
  return ok;
}

// V must consist of floats only, since its size gives the component count. The components start
// from the field's present values, so {"y":5} read into (1, 2, 3) gives (1, 5, 3). They are copied
// back only after the whole value has passed.
template <class V>
bool readVector(const json& v, void* field, const char* const* names, const std::string& expected, Reader& reader,
                const std::string& where) {
  constexpr size_t n = sizeof(V) / sizeof(float);
  float values[n];
  V* target = static_cast<V*>(field);
  if (target)
    for (size_t i = 0; i < n; ++i) values[i] = (*target)[static_cast<int>(i)];
  if (!readFloats(v, target ? values : nullptr, names, n, expected, reader, where)) return false;
  if (target)
    for (size_t i = 0; i < n; ++i) (*target)[static_cast<int>(i)] = values[i];
  return true;
}

constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};
constexpr const char* kKey[] = {"time", "value", "inTangent", "outTangent"};

// A name must match exactly, and the first match counts; a number is taken as it is, without a
// check that the enum has it.
bool readEnum(const TypeDesc& type, const json& v, void* field, Reader& reader, const std::string& where) {
  int value = 0;
  if (v.is_string()) {
    const auto& name = v.get_ref<const std::string&>();
    bool found = false;
    for (const auto& [n, x] : type.enumValues) {
      if (n == name) {
        value = x;
        found = true;
        break;
      }
    }
    if (!found) {
      std::string names;
      for (const auto& [n, x] : type.enumValues) names += (names.empty() ? "" : ", ") + n;
      return fail(reader, where, names.empty() ? "a number" : "one of " + names + " (or its number)", v);
    }
  } else if (!readInt(v, &value, reader, where)) {
    return false;
  }
  if (field) type.setEnum(field, value);
  return true;
}

// The base Reader knows no layers, so names are refused unless a derived reader overrides layer().
bool readLayerMask(const json& v, LayerMask* out, Reader& reader, const std::string& where) {
  if (v.is_number_integer()) {  // the bits; -1 is every layer
    // The parser stores whole numbers as unsigned unless they have a minus sign, so each end of
    // the range has its own test: up to 4294967295 and down to -2147483648.
    const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= 0xffffffffu
                                             : v.get<int64_t>() >= std::numeric_limits<int32_t>::min();
    if (!fits) return fail(reader, where, "a layer mask of 32 bits", v);
    // Converting to unsigned wraps modulo 2^32, so -1 sets all 32 bits.
    if (out) out->bits = static_cast<uint32_t>(v.get<int64_t>());
    return true;
  }
  if (!v.is_array()) return fail(reader, where, "a list of layer names or the mask's bits as a number", v);
  // Bits are gathered apart from the field, so one bad name leaves the mask unchanged. An empty
  // list gives 0, and a repeated name changes nothing.
  uint32_t bits = 0;
  bool ok = true;
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string at = join(where, std::to_string(i));
    if (!v[i].is_string()) {
      ok = fail(reader, at, "a layer name", v[i]);
      continue;
    }
    const int layer = reader.layer(v[i].get<std::string>());
    // Shifting by a negative count or by 32 and more is undefined, so such an index is treated as
    // no layer.
    if (layer < 0 || layer >= 32) {
      reader.error(at, "no layer is named \"" + v[i].get<std::string>() + "\"");
      ok = false;
      continue;
    }
    bits |= 1u << layer;
  }
  if (ok && out) out->bits = bits;
  return ok;
}

// A key is [time, value], a list of all four numbers, or an object with at least time and value.
// Tangents left out are 0. The field is replaced only when each key is valid and in order.
bool readCurve(const json& v, Curve* out, Reader& reader, const std::string& where) {
  if (!v.is_array()) return fail(reader, where, "a list of curve keys", v);
  std::vector<Keyframe> keys(v.size());
  bool ok = true;
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string at = join(where, std::to_string(i));
    float values[4] = {0, 0, 0, 0};
    const json& key = v[i];
    if (key.is_array() && key.size() == 2) {  // [time, value]
      ok &=
          readFloat(key[0], &values[0], reader, join(at, "0")) && readFloat(key[1], &values[1], reader, join(at, "1"));
    } else if (key.is_object() && !(key.contains("time") && key.contains("value"))) {
      // readFloats() lets members be absent, so a missing time or value is caught here; otherwise
      // it would read as 0.
      ok = fail(reader, at, "a curve key with a time and a value", key);
    } else {
      ok &= readFloats(key, values, kKey, 4, "a curve key {\"time\", \"value\", \"inTangent\", \"outTangent\"}", reader,
                       at);
    }
    keys[i] = {values[0], values[1], values[2], values[3]};
  }
  // Runs only when all keys were read, since a failed key can hold zeros that would look out of
  // order. Equal times are allowed, and the first key out of order ends the loop.
  for (size_t i = 1; ok && i < keys.size(); ++i) {
    if (keys[i].time < keys[i - 1].time) {
      reader.error(join(where, std::to_string(i)), "curve keys must be in order of time");
      ok = false;
    }
  }
  if (ok && out) *out = Curve(std::move(keys));
  return ok;
}

// A limit of a field's range as messages show it: "192000", "0.05".
std::string limitText(double v) {
  // The bound of 1e15 keeps the cast to long long in range and sends an infinite limit to %g,
  // which prints "inf".
  if (std::trunc(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// A number outside the field's range is refused before it is read.
bool inRange(const FieldInfo& f, const json& v, Reader& reader, const std::string& where) {
  // Other JSON types pass here so that readValue() reports the wrong type. The limits apply to a
  // bare number, not to numbers inside a list or vector.
  if (!f.range || !v.is_number()) return true;
  const double d = v.get<double>();
  if (d >= f.range->min && d <= f.range->max) return true;
  return fail(reader, where, "a number from " + limitText(f.range->min) + " to " + limitText(f.range->max), v);
}

// The field takes its new length before its elements are read, so a bad element leaves it resized.
// Members absent from an element's object keep what that element holds after the resize.
bool readList(const TypeDesc& type, const json& v, void* field, Reader& reader, const std::string& where) {
  if (!v.is_array()) return fail(reader, where, "a list", v);
  if (field) type.resize(field, v.size());
  bool ok = true;
  for (size_t i = 0; i < v.size(); ++i) {
    ok &= readValue(*type.element, v[i], field ? type.at(field, i) : nullptr, reader, join(where, std::to_string(i)));
  }
  return ok;
}

// Floats are written in their shortest form that reads back to the same float ("0.12", not
// "0.11999999731779099").
ordered_json floatValue(float f) {
  // JSON has no infinity or NaN, and a null in their place would be refused by readFloat().
  if (!std::isfinite(f)) return 0.0;
  char buffer[32];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, f);
  *res.ptr = '\0';
  // Parsing the short text gives the double nearest to 0.12, which prints as 0.12; widening the
  // float directly would carry its rounding error into the file.
  return std::strtod(buffer, nullptr);
}

// Each kind must come out in a form that readValue() accepts for it. The brace lists of name and
// value pairs become objects, and ordered_json keeps their members in this order.
ordered_json writeValue(const TypeDesc& type, const void* field) {
  switch (type.kind) {
    case Kind::Int:
      return *static_cast<const int*>(field);
    case Kind::Float:
      return floatValue(*static_cast<const float*>(field));
    case Kind::Bool:
      return *static_cast<const bool*>(field);
    case Kind::String:
      return *static_cast<const std::string*>(field);
    case Kind::Enum:
      // Written as the number, so a file still reads after a value is renamed.
      return type.getEnum(field);
    case Kind::Color: {
      const auto& c = *static_cast<const Color*>(field);
      return {{"r", floatValue(c.r)}, {"g", floatValue(c.g)}, {"b", floatValue(c.b)}, {"a", floatValue(c.a)}};
    }
    case Kind::Vec2: {
      const auto& v = *static_cast<const Vec2*>(field);
      return {{"x", floatValue(v.x)}, {"y", floatValue(v.y)}};
    }
    case Kind::Vec3: {
      const auto& v = *static_cast<const Vec3*>(field);
      return {{"x", floatValue(v.x)}, {"y", floatValue(v.y)}, {"z", floatValue(v.z)}};
    }
    case Kind::Vec4: {
      const auto& v = *static_cast<const Vec4*>(field);
      return {{"x", floatValue(v.x)}, {"y", floatValue(v.y)}, {"z", floatValue(v.z)}, {"w", floatValue(v.w)}};
    }
    case Kind::Quat: {
      const auto& q = *static_cast<const Quat*>(field);
      return {{"x", floatValue(q.x)}, {"y", floatValue(q.y)}, {"z", floatValue(q.z)}, {"w", floatValue(q.w)}};
    }
    case Kind::LayerMask:
      // All layers are written as 4294967295, which readLayerMask() accepts as well as -1.
      return static_cast<const LayerMask*>(field)->bits;
    case Kind::Curve: {
      ordered_json keys = ordered_json::array();
      for (const Keyframe& k : static_cast<const Curve*>(field)->keys()) {
        keys.push_back({{"time", floatValue(k.time)},
                        {"value", floatValue(k.value)},
                        {"inTangent", floatValue(k.inTangent)},
                        {"outTangent", floatValue(k.outTangent)}});
      }
      return keys;
    }
    case Kind::List: {
      ordered_json items = ordered_json::array();
      void* list = const_cast<void*>(field);
      for (size_t i = 0, n = type.size(field); i < n; ++i) items.push_back(writeValue(*type.element, type.at(list, i)));
      return items;
    }
    case Kind::Record: {
      ordered_json out = ordered_json::object();
      writeFields(*type.record(), field, out);
      return out;
    }
    // writeFields() leaves these kinds out, also as list elements, so the null below is not
    // reached from there.
    case Kind::ObjectRef:
    case Kind::TransformRef:
    case Kind::ComponentRef:
    case Kind::AssetRef:
    case Kind::Event:
      break;
  }
  return nullptr;
}

}  // namespace

// True means that no problem was reported, so a reader without its own version passes over these
// values and the read still succeeds.
bool Reader::reference(const TypeDesc&, const json&, void*, const std::string&) { return true; }
bool Reader::events(const TypeDesc&, const json&, void*, const std::string&) { return true; }
int Reader::layer(const std::string&) const { return -1; }

// json::parse throws before the assignment, so out keeps its old value on failure. Empty text is a
// failure too.
std::string parse(std::string_view text, json& out) {
  try {
    out = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // nlohmann's messages start with an exception tag ("[json.exception.parse_error.101] ").
    std::string message = e.what();
    // Searches back from position 40, so a "] " deep in the message is not taken for the tag's
    // end. In the tag above, the bracket is at position 31.
    const size_t tag = message.rfind("] ", 40);
    if (!message.empty() && message.front() == '[' && tag != std::string::npos) message.erase(0, tag + 2);
    return message.empty() ? "not valid JSON" : message;
  }
  return {};
}

std::string shown(std::string_view name) {
  if (name.size() <= kShownName) return std::string(name);
  // Leaves room for the dots, so a cut name has at most 80 bytes. If a three-byte character fills
  // bytes 75 to 77, byte 77 is a continuation byte and end moves back to 75, which drops the whole
  // character.
  size_t end = kShownName - 3;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0) == 0x80) --end;  // whole characters
  return std::string(name.substr(0, end)) + "...";
}

std::string quotedName(std::string_view name) { return "\"" + shown(name) + "\""; }

// A member that starts with a digit is taken as an index: "waves" and "2" give "waves[2]". An
// empty path adds no dot, so top-level members stand alone.
std::string join(const std::string& where, const std::string& member) {
  if (where.empty()) return member;
  if (!member.empty() && member.front() >= '0' && member.front() <= '9') return where + "[" + member + "]";
  return where + "." + member;
}

std::string describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "the number " + value.dump();
    case json::value_t::string: {
      // The replace handler is needed because dump() by default throws on text that is not valid
      // UTF-8.
      std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
      // The cut removes the closing quote, so it is added again after the dots.
      if (text.size() > 40) text = text.substr(0, 37) + "...\"";
      return "the string " + text;
    }
    case json::value_t::array:
      return "a list of " + std::to_string(value.size());
    case json::value_t::object:
      return "an object";
    default:
      return "a value that JSON files cannot hold";
  }
}

bool readValue(const TypeDesc& type, const json& v, void* field, Reader& reader, const std::string& where) {
  switch (type.kind) {
    case Kind::Int:
      return readInt(v, static_cast<int*>(field), reader, where);
    case Kind::Float:
      return readFloat(v, static_cast<float*>(field), reader, where);
    case Kind::Bool:
      if (!v.is_boolean()) return fail(reader, where, "true or false", v);
      if (field) *static_cast<bool*>(field) = v.get<bool>();
      return true;
    case Kind::String:
      if (!v.is_string()) return fail(reader, where, "a string", v);
      if (field) *static_cast<std::string*>(field) = v.get<std::string>();
      return true;
    case Kind::Enum:
      return readEnum(type, v, field, reader, where);
    case Kind::Color: {
      Color* c = static_cast<Color*>(field);
      float values[4] = {0, 0, 0, 1};
      // Whatever the JSON leaves out keeps the field's present value: [1, 0, 0] read into a colour
      // with alpha 0.5 leaves the alpha at 0.5.
      if (c) values[0] = c->r, values[1] = c->g, values[2] = c->b, values[3] = c->a;
      // A colour may leave out its alpha.
      const size_t count = v.is_array() && v.size() == 3 ? 3 : 4;
      if (!readFloats(v, values, kRgba, count, "a colour {\"r\", \"g\", \"b\", \"a\"}", reader, where)) return false;
      if (c) *c = {values[0], values[1], values[2], values[3]};
      return true;
    }
    case Kind::Vec2:
      return readVector<Vec2>(v, field, kXyzw, "a 2-vector {\"x\", \"y\"}", reader, where);
    case Kind::Vec3:
      return readVector<Vec3>(v, field, kXyzw, "a 3-vector {\"x\", \"y\", \"z\"}", reader, where);
    case Kind::Vec4:
      return readVector<Vec4>(v, field, kXyzw, "a 4-vector {\"x\", \"y\", \"z\", \"w\"}", reader, where);
    case Kind::Quat: {
      Quat* q = static_cast<Quat*>(field);
      float values[4] = {0, 0, 0, 1};
      if (q) values[0] = q->x, values[1] = q->y, values[2] = q->z, values[3] = q->w;
      if (!readFloats(v, values, kXyzw, 4, "a rotation {\"x\", \"y\", \"z\", \"w\"}", reader, where)) return false;
      // The constructor takes w first, while the JSON and the array keep it last.
      if (q) *q = Quat(values[3], values[0], values[1], values[2]);
      return true;
    }
    case Kind::LayerMask:
      return readLayerMask(v, static_cast<LayerMask*>(field), reader, where);
    case Kind::Curve:
      return readCurve(v, static_cast<Curve*>(field), reader, where);
    case Kind::List:
      return readList(type, v, field, reader, where);
    case Kind::Record:
      return readFields(*type.record(), v, field, reader, where);
    case Kind::ObjectRef:
    case Kind::TransformRef:
    case Kind::ComponentRef:
    case Kind::AssetRef:
      return reader.reference(type, v, field, where);
    case Kind::Event:
      return reader.events(type, v, field, where);
  }
  return true;
}

// json keeps members sorted by key, so they are read and reported in that order, not the file's.
// When a name appears twice in the text, the parser keeps the last value.
bool readFields(const TypeInfo& type, const json& v, void* object, Reader& reader, const std::string& where) {
  if (!v.is_object()) return fail(reader, where, "an object of " + type.name + " fields", v);
  bool ok = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const FieldInfo* f = type.field(it.key());
    if (!f) {
      if (reader.strictMembers) {
        std::string known;
        for (const FieldInfo& k : type.fields) known += (known.empty() ? "" : ", ") + k.name;
        reader.error(join(where, shown(it.key())),
                     type.name + " has no field " + quotedName(it.key()) +
                         (known.empty() ? " (it has no fields)" : " (its fields: " + known + ")"));
        ok = false;
      }
      continue;
    }
    const std::string at = join(where, it.key());
    // A number out of range is not read, so it gets one message and its field keeps its value.
    ok &= inRange(*f, it.value(), reader, at) &&
          readValue(*f->type, it.value(), object ? f->address(object) : nullptr, reader, at);
  }
  return ok;
}

// A record counts as serialisable even when it holds references, because writeFields() tests its
// fields one by one. A list is judged by its element type, however deeply nested.
bool isSerialisable(const TypeDesc& type) {
  switch (type.kind) {
    case Kind::ObjectRef:
    case Kind::TransformRef:
    case Kind::ComponentRef:
    case Kind::AssetRef:
    case Kind::Event:
      return false;
    case Kind::List:
      return isSerialisable(*type.element);
    default:
      return true;
  }
}

// Members already in out stay, except that a field of the same name replaces the value. The object
// is only read, although the field addresses are taken through a non-const pointer.
void writeFields(const TypeInfo& type, const void* object, ordered_json& out) {
  void* target = const_cast<void*>(object);
  for (const FieldInfo& f : type.fields) {
    if (isSerialisable(*f.type)) out[f.name] = writeValue(*f.type, f.address(target));
  }
}

}  // namespace engine::fieldjson
