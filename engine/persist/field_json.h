#pragma once
// Reflected fields as JSON values, shared by the data-asset files and the content loader:
//   int, float, bool, string        JSON numbers, booleans and strings
//   enum                            its number, or the name of a value
//   2-, 3-, 4-vectors, rotations    {"x":..,"y":..,"z":..,"w":..} or [x, y, z, w]
//   colours                         {"r":..,"g":..,"b":..,"a":..} or [r, g, b, a]
//   layer masks                     the bits as a number, or a list of layer names
//   curves                          a list of keys {"time", "value", "inTangent", "outTangent"}
//   lists, records                  JSON arrays and objects of fields
// References and event lists are read only by readers that know what they point at (scene files);
// the data-asset files neither write nor read them.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/type.h"

namespace engine::fieldjson {

class Reader {
 public:
  virtual ~Reader() = default;

  // Reports a problem with the value at `where` (a field path such as "waves[2].count").
  virtual void error(const std::string& where, const std::string& message) = 0;
  // References (objects, transforms, components, assets) and event lists; `field` is null when the
  // value is only checked. The default ignores them. Return false after reporting a problem.
  virtual bool reference(const TypeDesc& type, const nlohmann::json& value, void* field, const std::string& where);
  virtual bool events(const TypeDesc& type, const nlohmann::json& value, void* field, const std::string& where);
  // The index of a named layer, or -1 when there is none.
  virtual int layer(const std::string& name) const;

  // Unknown members of an object of fields are errors (scene files) or ignored (data-asset files).
  bool strictMembers = false;
};

// Reads `value` into `field`, a value of `type`. With a null field the value is only checked, so a
// caller can check a whole file before it changes anything. False when a problem was reported.
bool readValue(const TypeDesc& type, const nlohmann::json& value, void* field, Reader& reader,
               const std::string& where);
// Reads the members of a JSON object into the fields of `object` (of `type`; null to check only).
// Members that are absent leave their fields as they are.
bool readFields(const TypeInfo& type, const nlohmann::json& value, void* object, Reader& reader,
                const std::string& where);

// True for the kinds that a data-asset file holds: everything but references and event lists.
bool isSerialisable(const TypeDesc& type);
// Writes the serialisable fields of `object` (of `type`) as members, in declaration order.
void writeFields(const TypeInfo& type, const void* object, nlohmann::ordered_json& out);

// Parses JSON text into `out`; returns "" or the parser's message (with its line and column).
std::string parse(std::string_view text, nlohmann::json& out);

// A short description of a JSON value for messages: "the number 3", "a string \"on\"", "an object".
std::string describe(const nlohmann::json& value);
// A name from a file (an object, a key, a template) as messages and object paths show it: a name
// longer than kShownName bytes is cut there and ends in "...", so that a hostile name of megabytes
// is not copied into every message and path.
inline constexpr size_t kShownName = 80;
std::string shown(std::string_view name);
// The name in double quotes, cut as shown() cuts it: "\"Zombie\"".
std::string quotedName(std::string_view name);
// Joins a field path and a member name or index: "waves" + "count" -> "waves.count".
std::string join(const std::string& where, const std::string& member);

}  // namespace engine::fieldjson
