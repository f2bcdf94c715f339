#pragma once
// The persister: keeps a list of data assets in files of the persistent data folder, one file per
// list index ("<persisterName>_<index>.pso", an MS-NRBF string holding the asset's JSON). It loads
// the files when it is activated and saves them when it is deactivated (leaving the scene, quitting).
//  - Files are matched by index: every scene's persister holds the same list, in the same order.
//  - A missing or damaged file leaves its asset's current values and never stops the other files;
//    each such file, and each save that fails, is reported once per run.
//  - Saves are atomic: a crash leaves each file with its old or its new content.
//  - The shop saves at once after a purchase (SaveAll), as the coin balance is: a game killed in the
//    menu must not keep the coins paid and lose what they bought.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {
class DataAsset;
}

class PersistableSO : public engine::Component {
 public:
  GW_REFLECT(PersistableSO);

  std::string persisterName;
  std::vector<engine::DataAsset*> objectsToPersist;

  void activated() override;
  void deactivated() override;

  // Saves this persister's assets now.
  void Save();
  // Saves the assets of every live persister.
  static void SaveAll();

  // The data folder's file for list index `index`.
  std::filesystem::path fileFor(size_t index) const;
};
