// The scene-file loader: any text either builds a scene or reports errors; nothing crashes. The scene
// sits in a small content folder with a template and an asset it may refer to.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/core/builder.h"
#include "engine/core/event_list.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/persist/data_asset.h"

namespace {

struct Supply : engine::DataAsset {
  GW_REFLECT(Supply);
  int rockets = 3;
};

// Folder registers Supply and Spawner but not Wave, which the loader meets as the element type of
// Spawner::waves.
struct Wave {
  GW_REFLECT(Wave);
  int count = 1;
  float rate = 1;
};

// Gathers many kinds of field in one component: numbers, text, a vector, a layer mask, a curve,
// references to objects and to components, a template, an asset, lists and events. One object in a
// fuzzed scene can therefore reach the reader of each kind.
struct Spawner : engine::Component {
  GW_REFLECT(Spawner);
  int count = 0;
  float speed = 1;
  std::string label;
  engine::Vec3 offset{0, 0, 0};
  engine::LayerMask mask;
  engine::Curve curve;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Transform> pivot;
  engine::Ref<Spawner> peer;
  engine::Template* spawn = nullptr;
  Supply* supply = nullptr;
  std::vector<Wave> waves;
  std::vector<engine::Ref<engine::SceneObject>> points;
  engine::EventList<> onDone;
  engine::EventList<int> onCount;
  // The bodies are empty because the three methods serve as named targets with different parameter
  // lists: none, an int and an object pointer.
  void Done() {}
  void Count(int) {}
  void Pick(engine::SceneObject*) {}
};

GW_DEFINE_TYPE(Supply) {
  t.base<engine::DataAsset>();
  t.field("rockets", &Supply::rockets);
}
GW_DEFINE_TYPE(Wave) {
  t.field("count", &Wave::count);
  t.field("rate", &Wave::rate);
}
GW_DEFINE_TYPE(Spawner) {
  t.field("count", &Spawner::count);
  t.field("speed", &Spawner::speed);
  t.field("label", &Spawner::label);
  t.field("offset", &Spawner::offset);
  t.field("mask", &Spawner::mask);
  t.field("curve", &Spawner::curve);
  t.field("target", &Spawner::target);
  t.field("pivot", &Spawner::pivot);
  t.field("peer", &Spawner::peer);
  t.field("spawn", &Spawner::spawn);
  t.field("supply", &Spawner::supply);
  t.field("waves", &Spawner::waves);
  t.field("points", &Spawner::points);
  t.field("onDone", &Spawner::onDone);
  t.field("onCount", &Spawner::onCount);
  t.method("Done", &Spawner::Done);
  t.method("Count", &Spawner::Count);
  t.method("Pick", &Spawner::Pick);
}

void put(const std::filesystem::path& file, std::string_view text) {
  // An output stream creates the file but not its folders, so these have to exist first.
  std::filesystem::create_directories(file.parent_path());
  // Opening truncates the file, so a short input leaves no tail of a longer one before it. The
  // temporary stream closes at the end of the statement, which puts the whole text in the file
  // before the caller goes on.
  std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

struct Folder {
  std::filesystem::path dir;
  std::unique_ptr<engine::ContentLibrary> library;
  Folder() {
    engine::log::setEcho(false);
    // Both types are registered before the library is created, since the template below names
    // Spawner and the asset names Supply.
    engine::registerType<Supply>();
    engine::registerType<Spawner>();
    // The process id keeps fuzzers that run side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("gw-fuzz-scene-" + std::to_string(getpid()));
    put(dir / "project.json",
        R"({"scenes": ["Fuzz"], "tags": ["Player", "Enemy"], "layers": {"8": "Player", "9": "Enemy"}})");
    put(dir / "templates/Zombie.json",
        R"({"components": [{"type": "Spawner", "fields": {"target": "Body"}}], "children": [{"name": "Body"}]})");
    // The 5 differs from the default of 3 in Supply, so a loaded asset can be told from a default
    // one.
    put(dir / "assets/Heli.json", R"({"type": "Supply", "fields": {"rockets": 5}})");
    put(dir / "scenes/Fuzz.json", R"({"objects": []})");  // each input replaces it
    // Comes last, when the project, template, asset and scene files are all on disk.
    library = std::make_unique<engine::ContentLibrary>(dir);
  }
  ~Folder() { std::filesystem::remove_all(dir); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for the whole process, so later inputs rewrite only the
  // scene file.
  static Folder folder;
  put(folder.dir / "scenes/Fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> errors;
  auto scene = folder.library->loadScene("Fuzz", errors);
  if (!scene && errors.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
