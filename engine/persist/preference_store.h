#pragma once
// The preference store: small named values (the coin and gold balances, the highest level reached)
// kept in an SQLite file in the data folder. Reads and writes work on memory; the writes reach the
// disk in one transaction at the next save (or when the game quits), so a crash loses at most the
// writes since the last save and never leaves a damaged store. A save with nothing to write does no
// disk work, so a label that saves on every frame costs nothing.
//
// A file that is not a store (damaged) is set aside under a name of its own
// ("preferences.sqlite3.damaged-20250314-091502") and a new store starts. A store that cannot be
// written (a read-only file or folder, a full disk, another program holding it) is never set aside:
// its values are read if they can be and the run's changes stay in memory.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/runtime.h"

namespace engine {

class PreferenceStore : public Service {
 public:
  // The run's store: "preferences.sqlite3" in the data folder, saved when the runtime quits.
  explicit PreferenceStore(Runtime& rt);
  // A store in `file` (tools and tests); nothing saves it but save().
  explicit PreferenceStore(const std::filesystem::path& file);
  ~PreferenceStore() override;

  // A key that is absent or holds a value of another type reads as `fallback`.
  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes the changes since the last save; false if the disk refused them, in which case they stay
  // pending. The log says so once: when a store that cannot be written is opened, or at the first of
  // a run of failed saves.
  bool save();
  bool hasUnsavedChanges() const;
  // The value the file holds, as last read or saved (what the next run will find).
  int storedInt(std::string_view key, int fallback = 0) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The running game's store.
PreferenceStore& preferences();

}  // namespace engine
