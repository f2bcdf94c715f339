// content/project.json: the scene list, tags, layers and their collision matrix, physics, input and
// navigation settings, and the plain settings.
#include <algorithm>
#include <map>
#include <string>

#include "engine/content/internal/library_impl.h"
#include "engine/core/builder.h"
#include "engine/persist/field_json.h"

namespace engine {

using contentread::json;
using contentread::listOf;

namespace {

// Serves both the check for unknown keys and the list shown in its message, so a new member must
// be added here as well as read in readProject.
const contentread::KeySet kProjectKeys = {
    "scenes", "tags", "layers", "ignoreCollisions", "gravity", "queriesHitTriggers", "input", "navigation", "settings"};

// Reads project.json's members that hold reflected values.
class ProjectReader : public fieldjson::Reader {
 public:
  explicit ProjectReader(std::vector<std::string>& errors) : errors_(errors) { strictMembers = true; }
  // Gives messages the same shape as those readProject writes itself, for example "project.json:
  // gravity: ...".
  void error(const std::string& where, const std::string& message) override {
    errors_.push_back("project.json: " + where + ": " + message);
  }

 private:
  std::vector<std::string>& errors_;
};

// Overwrites only the settings the file names; the others keep the values nav came with. An
// unknown or bad setting is reported and the rest are still read.
void readNavigation(const json& j, NavSettings& nav, fieldjson::Reader& reader) {
  if (!j.is_object()) {
    reader.error("navigation", "expected an object of navigation settings, got " + fieldjson::describe(j));
    return;
  }
  // Maps each key to a pointer to its member, so the float settings share one readValue call;
  // settings of other types have their own branches below.
  static const std::map<std::string, float NavSettings::*, std::less<>> floats = {
      {"agentRadius", &NavSettings::agentRadius},
      {"agentHeight", &NavSettings::agentHeight},
      {"agentClimb", &NavSettings::agentClimb},
      {"agentMaxSlope", &NavSettings::agentMaxSlope},
      {"cellSize", &NavSettings::cellSize},
      {"cellHeight", &NavSettings::cellHeight},
      {"maxAgentRadius", &NavSettings::maxAgentRadius}};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string where = "navigation." + fieldjson::shown(it.key());
    if (auto f = floats.find(it.key()); f != floats.end()) {
      fieldjson::readValue(typeDescOf<float>(), *it, &(nav.*(f->second)), reader, where);
    } else if (it.key() == "queryExtents") {
      fieldjson::readValue(typeDescOf<Vec3>(), *it, &nav.queryExtents, reader, where);
    } else if (it.key() == "maxAgents") {
      fieldjson::readValue(typeDescOf<int>(), *it, &nav.maxAgents, reader, where);
    } else {
      reader.error(where,
                   "unknown navigation setting (they are: agentRadius, agentHeight, agentClimb, "
                   "agentMaxSlope, cellSize, cellHeight, queryExtents, maxAgents, maxAgentRadius)");
    }
  }
}

}  // namespace

// Fills project, which starts with its default values, and collects problems in projectErrors.
// Only an unreadable file or a top level that is not an object ends it early; otherwise a fault in
// one member leaves the others to be read.
void ContentLibrary::Impl::readProject() {
  json j;
  std::vector<std::string>& errors = projectErrors;
  if (!readJson(dir / "project.json", j, errors)) return;
  if (!j.is_object()) {
    errors.push_back("project.json: expected an object, got " + fieldjson::describe(j));
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kProjectKeys.contains(it.key()))
      errors.push_back("project.json: unknown key " + fieldjson::quotedName(it.key()) +
                       " (it has: " + listOf(kProjectKeys) + ")");

  // Reads a list of unique, non-empty names in file order. ["A", "B", "A"] gives A and B and one
  // message about A. A missing key leaves out as it was, without a message.
  auto names = [&](const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) {
      errors.push_back(std::string("project.json: ") + key + ": expected a list of names, got " +
                       fieldjson::describe(*it));
      return;
    }
    for (const json& n : *it) {
      if (!n.is_string() || n.get<std::string>().empty()) {
        errors.push_back(std::string("project.json: ") + key + ": expected a name, got " + fieldjson::describe(n));
      } else if (std::find(out.begin(), out.end(), n.get<std::string>()) != out.end()) {
        errors.push_back(std::string("project.json: ") + key + ": " + fieldjson::quotedName(n.get<std::string>()) +
                         " is listed twice");
      } else {
        out.push_back(n.get<std::string>());
      }
    }
  };
  names("scenes", project.scenes);
  // Tested after the reading, so it covers a missing key and a list whose entries were all
  // refused, as well as an empty list.
  if (project.scenes.empty())
    errors.push_back("project.json: scenes: the scene list is empty (the first scene starts the game)");
  names("tags", project.tags);

  if (auto it = j.find("layers"); it != j.end()) {
    if (!it->is_object()) {
      errors.push_back("project.json: layers: expected {\"8\": \"Player\", ...}, got " + fieldjson::describe(*it));
    } else {
      for (auto l = it->begin(); l != it->end(); ++l) {
        const std::string& key = l.key();
        // At most two digits are let through, so std::stoi can neither throw nor overflow. "8" and
        // "08" both mean layer 8, "40" passes here but fails the range test below, and "008" is
        // refused for its length.
        const bool number = !key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos;
        const int index = number ? std::stoi(key) : -1;
        if (index < 0 || index >= 32) {
          errors.push_back("project.json: layers: " + fieldjson::quotedName(key) +
                           " is not a layer number from 0 to 31");
        } else if (!l->is_string()) {
          errors.push_back("project.json: layers." + key + ": expected a name, got " + fieldjson::describe(*l));
        } else {
          project.physics.layerNames[static_cast<size_t>(index)] = l->get<std::string>();
        }
      }
      // Names are compared once all of them are in place, each pair once. Two layers must not
      // share a name, because ProjectSettings::layer returns the lowest match and the other could
      // not be reached by name. Empty names are skipped, since many layers may have none.
      const auto& names = project.physics.layerNames;
      for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
          if (!names[a].empty() && names[a] == names[b])
            errors.push_back("project.json: layers: " + fieldjson::quotedName(names[a]) + " names layers " +
                             std::to_string(a) + " and " + std::to_string(b));
    }
  }

  // Has to come after the layers, because project.layer looks the names up in the table they have
  // just filled.
  if (auto it = j.find("ignoreCollisions"); it != j.end()) {
    if (!it->is_array()) {
      errors.push_back("project.json: ignoreCollisions: expected a list of layer pairs, got " +
                       fieldjson::describe(*it));
    } else {
      for (const json& pair : *it) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          errors.push_back("project.json: ignoreCollisions: expected a pair of layer names, got " +
                           fieldjson::describe(pair));
          continue;
        }
        const std::string a = pair[0].get<std::string>(), b = pair[1].get<std::string>();
        // "*" as the second name means every layer. It is kept as kLayerCount, one past the last
        // real index, so it cannot be mistaken for a layer. As the first name it has no such
        // meaning and is looked up like any other.
        const int la = project.layer(a), lb = b == "*" ? kLayerCount : project.layer(b);
        if (la < 0 || lb < 0) {
          // When neither name is known, only the first is reported.
          errors.push_back("project.json: ignoreCollisions: no layer is named " +
                           fieldjson::quotedName(la < 0 ? a : b));
          continue;
        }
        // With Player as layer 8, ["Player", "*"] turns off 8 against every layer, 8 itself
        // included; a pair of two names passes the test for just one value of other.
        for (int other = 0; other < kLayerCount; ++other)
          if (lb == kLayerCount || other == lb) project.physics.setLayersCollide(la, other, false);
      }
    }
  }

  // From here on values go through the reflection reader, which reports through this object. A key
  // that is absent leaves the default in place.
  ProjectReader reader(errors);
  if (auto it = j.find("gravity"); it != j.end())
    fieldjson::readValue(typeDescOf<Vec3>(), *it, &project.physics.gravity, reader, "gravity");
  if (auto it = j.find("queriesHitTriggers"); it != j.end())
    fieldjson::readValue(typeDescOf<bool>(), *it, &project.physics.queriesHitTriggers, reader, "queriesHitTriggers");
  if (auto it = j.find("input"); it != j.end())
    fieldjson::readFields(InputSettings::typeInfo(), *it, &project.input, reader, "input");
  if (auto it = j.find("navigation"); it != j.end()) readNavigation(*it, project.navigation, reader);
  // Checks the final mix of defaults and file values, so it runs whether or not the file has a
  // "navigation" member.
  for (const NavSettingsProblem& p : navSettingsProblems(project.navigation))
    reader.error("navigation." + p.setting, p.message);
  if (auto it = j.find("settings"); it != j.end()) {
    if (!it->is_object()) {
      errors.push_back("project.json: settings: expected an object of strings, got " + fieldjson::describe(*it));
    } else {
      for (auto s = it->begin(); s != it->end(); ++s) {
        // Numbers and booleans are refused rather than turned into text; the other settings are
        // still taken.
        if (s->is_string()) {
          project.settings[s.key()] = s->get<std::string>();
        } else {
          errors.push_back("project.json: settings." + fieldjson::shown(s.key()) + ": expected a string, got " +
                           fieldjson::describe(*s));
        }
      }
    }
  }
}

}  // namespace engine
