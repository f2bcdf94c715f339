#include "engine/persist/preference_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/persist/files.h"

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// The path as the path of a "file:" URI: every byte but letters, digits and "/-._~" escaped.
std::string uriPath(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       (c != 0 && std::strchr("/-._~", c));
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return out;
}

// Reads a stored value; values the game never writes (integers past 32 bits, blobs, nulls) are skipped
// and so read as the default.
bool storedValue(sqlite3_stmt* row, Value& out) {
  switch (sqlite3_column_type(row, 1)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(row, 1);
      if (v < INT32_MIN || v > INT32_MAX) return false;
      out = static_cast<int>(v);
      return true;
    }
    case SQLITE_FLOAT:
      out = static_cast<float>(sqlite3_column_double(row, 1));
      return true;
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
      out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
      return true;
    }
    default:
      return false;
  }
}
}  // namespace

struct PreferenceStore::State {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::map<std::string, Value, std::less<>> values;
  std::map<std::string, Value, std::less<>> stored;  // what the file holds, as last read or saved
  std::set<std::string, std::less<>> dirty;          // keys written or deleted since the last save
  bool cleared = false;                              // deleteAll since the last save
  std::string lastWriteError;                        // the last failed save's error, said once

  ~State() { close(); }

  void close() {
    sqlite3_finalize(put);
    sqlite3_finalize(remove);
    sqlite3_close(db);
    put = remove = nullptr;
    db = nullptr;
  }

  std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // Runs SQLite's check of the file; false when it cannot run or finds damage (`damage` is then set).
  bool intact(std::string& error, bool& damage) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
    damage = false;
    int rc = 0;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
      const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (!line || std::string_view(line) != "ok") {
        if (!damage) error = line ? line : "damaged";
        damage = true;
      }
    }
    sqlite3_finalize(check);
    return !damage && rc == SQLITE_DONE;
  }

  // Records why the store failed: `damaged` when the bytes are not a store we can use (the file may be
  // set aside), otherwise the disk or another program refused it (the file is kept as it is).
  bool failed(std::string& error, bool& damaged, bool corrupt = false) {
    const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
    error = lastError();
    damaged = corrupt || code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR;
    values.clear();
    close();
    return false;
  }

  // Reads every value of an open connection.
  bool readAll(std::string& error, bool& damaged) {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &all, nullptr) != SQLITE_OK)
      return failed(error, damaged);
    int rc = 0;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
      Value v;
      if (key && storedValue(all, v)) values[std::string(key, static_cast<size_t>(sqlite3_column_bytes(all, 0)))] = v;
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) return failed(error, damaged);
    stored = values;
    return true;
  }

  // Opens the file for reading and writing and reads every value; false when the store cannot be
  // used, with `damaged` telling a damaged file from one that cannot be written.
  bool openAndRead(std::string& error, bool& damaged) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      return failed(error, damaged);
    sqlite3_busy_timeout(db, 2000);
    // A damaged file may still open; the check finds it before a save could lose writes in it.
    std::string problem;
    bool damage = false;
    if (!intact(problem, damage)) {
      failed(error, damaged, damage);
      if (damage) error = problem;
      return false;
    }
    // SQLite opens a file it may not write read-only; such a store is kept, never replaced. A file that
    // may be written but that SQLite will not write (a format version it does not know) is damaged.
    if (sqlite3_db_readonly(db, "main") == 1) {
      close();
      const bool refused = ::access(file.c_str(), W_OK) != 0;
      error = refused ? "the file is read-only" : "the file's format cannot be written";
      damaged = !refused;
      return false;
    }
    // Write-ahead logging keeps the store whole through crashes; FULL makes each save durable.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") || !exec(kSchema) ||
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)", -1, &put, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM preferences WHERE key = ?1", -1, &remove, nullptr) != SQLITE_OK) {
      return failed(error, damaged);
    }
    return readAll(error, damaged);
  }

  // Reads what a store that cannot be written holds, so that the game shows the player's progress.
  void readOnly() {
    for (const char* mode : {"ro", "ro&immutable=1"}) {  // immutable: a WAL store whose folder is shut
      const std::string uri = "file:" + uriPath(file) + "?mode=" + mode;
      if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        std::string error;
        bool damaged = false;
        if (readAll(error, damaged)) break;
      }
      close();
    }
    close();
  }

  // Keeps a store that cannot be written and says so once; this run's changes stay in memory.
  void refuse(const std::string& why) {
    readOnly();
    log::error("progress cannot be saved: the preference store " + file.string() + " cannot be written (" + why +
               "); this run's progress stays in memory only");
  }

  void open() {
    std::string error;
    bool damaged = false;
    if (openAndRead(error, damaged)) return;
    if (!damaged) return refuse(error);
    // Keep a damaged store for inspection and start an empty one in its place.
    Result<std::filesystem::path> kept = setAside();
    if (!kept) return refuse("it is damaged (" + error + ") and cannot be set aside: " + kept.error());
    log::error("the preference store " + file.string() + " cannot be read (" + error + "); it is kept as " +
               kept.value().filename().string() + " and a new one starts");
    if (!openAndRead(error, damaged)) refuse(error);
  }

  // Moves the store and its journal files to a name no earlier set-aside store has:
  // "preferences.sqlite3.damaged-20250314-091502", then "...-091502-2" and so on.
  Result<std::filesystem::path> setAside() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
      std::filesystem::path kept = file;
      kept += std::string(".damaged-") + stamp + (n > 1 ? "-" + std::to_string(n) : "");
      bool free = true;
      for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path part = kept;
        part += suffix;
        free = free && !std::filesystem::exists(std::filesystem::symlink_status(part, ec));
      }
      if (!free) continue;
      // The store and its journals move together, or not at all.
      std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
      for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path part = file, keptPart = kept;
        part += suffix;
        keptPart += suffix;
        if (*suffix && !std::filesystem::exists(std::filesystem::symlink_status(part, ec))) continue;
        if (Status s = renameNoReplace(part, keptPart); !s) {
          for (auto it = moved.rbegin(); it != moved.rend(); ++it) (void)renameNoReplace(it->second, it->first);
          if (!*suffix && std::filesystem::exists(std::filesystem::symlink_status(kept, ec))) break;  // taken meanwhile
          return Error{s.error()};
        }
        moved.emplace_back(part, keptPart);
      }
      if (!moved.empty()) return kept;
    }
    return Error{"every name for it is taken"};
  }

  void set(std::string_view key, Value v) {
    auto it = values.find(key);
    if (it != values.end() && it->second == v) return;  // unchanged: nothing to save
    if (it == values.end()) {
      values.emplace(std::string(key), std::move(v));
    } else {
      it->second = std::move(v);
    }
    dirty.emplace(key);
  }

  bool bindValue(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return sqlite3_bind_int(put, 2, *i) == SQLITE_OK;
    if (const float* f = std::get_if<float>(&v)) return sqlite3_bind_double(put, 2, *f) == SQLITE_OK;
    const auto& s = std::get<std::string>(v);
    return sqlite3_bind_text(put, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }

  bool step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  }

  bool write() {
    bool ok = exec("BEGIN IMMEDIATE") && (!cleared || exec("DELETE FROM preferences"));
    for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
      auto v = values.find(*it);
      sqlite3_stmt* st = v == values.end() ? remove : put;
      ok = sqlite3_bind_text(st, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT) == SQLITE_OK &&
           (v == values.end() || bindValue(v->second)) && step(st);
    }
    if (ok && exec("COMMIT")) {
      if (cleared) stored.clear();
      for (const std::string& key : dirty) {
        if (auto v = values.find(key); v != values.end()) {
          stored[key] = v->second;
        } else {
          stored.erase(key);
        }
      }
      lastWriteError.clear();
      return true;
    }
    const std::string error = lastError();
    exec("ROLLBACK");
    // A disk that stays full fails every save the same way: said once, and again after a success.
    if (error != lastWriteError)
      log::error("progress cannot be saved: the preference store " + file.string() + " refused the save (" + error +
                 "); the changes stay in memory and the next save tries again");
    lastWriteError = error;
    return false;
  }
};

PreferenceStore::PreferenceStore(Runtime& rt) : PreferenceStore(dataFolder() / "preferences.sqlite3") {
  rt.addQuitHandler([this] { save(); });
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : state_(std::make_unique<State>()) {
  state_->file = file;
  state_->open();
}

PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::getInt(std::string_view key, int fallback) const {
  auto it = state_->values.find(key);
  const int* v = it == state_->values.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  auto it = state_->values.find(key);
  const float* v = it == state_->values.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  auto it = state_->values.find(key);
  const std::string* v = it == state_->values.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void PreferenceStore::setInt(std::string_view key, int value) { state_->set(key, value); }
void PreferenceStore::setFloat(std::string_view key, float value) { state_->set(key, value); }
void PreferenceStore::setString(std::string_view key, std::string_view value) { state_->set(key, std::string(value)); }

int PreferenceStore::storedInt(std::string_view key, int fallback) const {
  auto it = state_->stored.find(key);
  const int* v = it == state_->stored.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

bool PreferenceStore::hasKey(std::string_view key) const { return state_->values.contains(key); }

void PreferenceStore::deleteKey(std::string_view key) {
  auto it = state_->values.find(key);
  if (it == state_->values.end()) return;
  state_->values.erase(it);
  state_->dirty.emplace(key);
}

void PreferenceStore::deleteAll() {
  state_->values.clear();
  state_->dirty.clear();
  state_->cleared = true;
}

bool PreferenceStore::save() {
  State& s = *state_;
  if (!s.cleared && s.dirty.empty()) return true;
  if (!s.db) return false;  // it cannot be written, as the log said when it was opened
  if (!s.write()) return false;
  s.dirty.clear();
  s.cleared = false;
  return true;
}

bool PreferenceStore::hasUnsavedChanges() const { return state_->cleared || !state_->dirty.empty(); }

PreferenceStore& preferences() { return Runtime::current().service<PreferenceStore>(); }

}  // namespace engine
