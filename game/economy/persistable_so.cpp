/*
 * Loads a list of data assets from disk when the component is activated and writes them back when
 * it is deactivated or when SaveAll is called. Each asset has its own file, so one that fails to
 * load or save does not stop the others. Problems pass through a reporter that remembers what it
 * has said.
 */
#include "game/economy/persistable_so.h"

#include <set>

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/statics.h"
#include "engine/persist/data_asset.h"
#include "engine/persist/files.h"
#include "engine/persist/pso.h"

GW_DEFINE_TYPE(PersistableSO) {
  t.field("persisterName", &PersistableSO::persisterName);
  t.field("objectsToPersist", &PersistableSO::objectsToPersist);
}

namespace {

// What was reported in this run: a file that stays damaged, or a disk that keeps refusing, is said
// once, not at every scene switch.
engine::Static<std::set<std::string>> reported{{}};

void reportOnce(const std::string& key, const std::string& message, bool isError) {
  // insert() reports whether the key was new; a known key ends here.
  if (!reported.get().insert(key).second) return;
  if (isError) {
    engine::log::error(message);
  } else {
    engine::log::debug(message);
  }
}

}  // namespace

std::filesystem::path PersistableSO::fileFor(size_t index) const {
  // The list position is part of the file name: entry 2 of a persister named "guns" is guns_2.pso.
  // Reordering the list would pair assets with each other's files.
  return engine::dataFolder() / (persisterName + "_" + std::to_string(index) + ".pso");
}

void PersistableSO::activated() {
  for (size_t i = 0; i < objectsToPersist.size(); ++i) {
    const std::filesystem::path file = fileFor(i);
    engine::DataAsset* asset = objectsToPersist[i];
    if (!asset) {
      // The prefix keeps different problems of one file apart, so a missing file reported earlier
      // does not silence a failed save.
      reportOnce("empty:" + file.string(), persisterName + ": entry " + std::to_string(i) + " has no asset", true);
      continue;
    }
    std::string error;
    switch (engine::readAssetFile(*asset, file, error)) {
      case engine::AssetLoad::Loaded:
        break;
      case engine::AssetLoad::Missing:
        // Logged as debug, not as an error, since nothing has been saved before the first run.
        reportOnce("missing:" + file.string(),
                   "no saved " + file.filename().string() + " yet: " + asset->assetName() + " keeps its values", false);
        break;
      case engine::AssetLoad::Failed:
        reportOnce("damaged:" + file.string(), error + "; it keeps its current values", true);
        break;
    }
  }
}

void PersistableSO::deactivated() { Save(); }

void PersistableSO::SaveAll() {
  for (PersistableSO* persister : engine::findObjectsOfType<PersistableSO>()) persister->Save();
}

void PersistableSO::Save() {
  for (size_t i = 0; i < objectsToPersist.size(); ++i) {
    // An empty entry still uses up its index, so the entries after it keep their file names.
    if (!objectsToPersist[i]) continue;
    const std::filesystem::path file = fileFor(i);
    engine::Status saved = engine::writeAssetFile(*objectsToPersist[i], file);
    if (!saved) reportOnce("save:" + file.string(), saved.error(), true);
  }
}
