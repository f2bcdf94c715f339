#include "engine/persist/preference_store.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <set>
#include <system_error>
#include <variant>

#include "engine/core/log.h"
#include "engine/persist/files.h"

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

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
  std::set<std::string, std::less<>> dirty;  // keys written or deleted since the last save
  bool cleared = false;                      // deleteAll since the last save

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

  bool intact(std::string& error) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
      error = lastError();
      return false;
    }
    bool ok = true;
    int rc = 0;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
      const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (!line || std::string_view(line) != "ok") {
        if (ok) error = line ? line : "damaged";
        ok = false;
      }
    }
    if (rc != SQLITE_DONE && ok) {
      error = lastError();
      ok = false;
    }
    sqlite3_finalize(check);
    return ok;
  }

  // Opens the file and reads every value; false when the file is not a usable store.
  bool openAndRead(std::string& error) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      error = lastError();
      close();
      return false;
    }
    sqlite3_busy_timeout(db, 2000);
    // A damaged file may still open; the check finds it before a save could lose writes in it.
    if (!intact(error)) {
      close();
      return false;
    }
    // Write-ahead logging keeps the store whole through crashes; FULL makes each save durable.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") || !exec(kSchema) ||
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)", -1, &put, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM preferences WHERE key = ?1", -1, &remove, nullptr) != SQLITE_OK) {
      error = lastError();
      close();
      return false;
    }
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &all, nullptr) != SQLITE_OK) {
      error = lastError();
      close();
      return false;
    }
    int rc = 0;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
      Value v;
      if (key && storedValue(all, v)) values[std::string(key, static_cast<size_t>(sqlite3_column_bytes(all, 0)))] = v;
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
      error = lastError();
      values.clear();
      close();
      return false;
    }
    return true;
  }

  void open() {
    std::string error;
    if (openAndRead(error)) return;
    // Keep a damaged store for inspection and start an empty one in its place.
    log::error("the preference store " + file.string() + " cannot be read (" + error + "); starting a new one");
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::path part = file;
      part += suffix;
      std::filesystem::path kept = part;
      kept += ".damaged";
      std::filesystem::rename(part, kept, ec);
    }
    if (!openAndRead(error))
      log::error("the preference store " + file.string() + " cannot be created (" + error + "); nothing will be saved");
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
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = !cleared || exec("DELETE FROM preferences");
    for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
      auto v = values.find(*it);
      sqlite3_stmt* st = v == values.end() ? remove : put;
      ok = sqlite3_bind_text(st, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT) == SQLITE_OK &&
           (v == values.end() || bindValue(v->second)) && step(st);
    }
    if (ok && exec("COMMIT")) return true;
    const std::string error = lastError();
    exec("ROLLBACK");
    log::error("cannot save the preference store " + file.string() + ": " + error);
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
  if (!s.db) {
    log::error("the preference store " + s.file.string() + " is not open; the changes are kept in memory only");
    return false;
  }
  if (!s.write()) return false;
  s.dirty.clear();
  s.cleared = false;
  return true;
}

bool PreferenceStore::hasUnsavedChanges() const { return state_->cleared || !state_->dirty.empty(); }

PreferenceStore& preferences() { return Runtime::current().service<PreferenceStore>(); }

}  // namespace engine
