/* save_trace.so: a preloaded library that records every save the game makes, for scripts/crash-safety.
 *
 * Loaded with LD_PRELOAD into the game, it writes each new version of the player's files to the folder
 * named by $SAVE_TRACE_DIR before the game commits it, so that a checker knows, after the game was
 * killed, which contents a file may hold (the last version the game finished or the one it was
 * committing):
 *   - rename(temporary, "<name>.pso"): the temporary file's bytes go to <dir>/<name>.pso.<pid>.<n>.
 *   - sqlite3_exec(db, "COMMIT"): the rows of the "preferences" table as the transaction will leave
 *     them go to <dir>/store.<pid>.<n> as lines "key<TAB>value".
 * <n> counts the records of the process from 1. Each record is written to a temporary name and
 * renamed, so that a kill never leaves half a record. Nothing else of the game changes.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static unsigned long records;

typedef int (*rename_fn)(const char*, const char*);
typedef int (*exec_fn)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**);

static rename_fn real_rename(void) {
  static rename_fn fn;
  if (!fn) fn = (rename_fn)dlsym(RTLD_NEXT, "rename");
  return fn;
}

static int ends_with(const char* s, const char* suffix) {
  size_t n = strlen(s), m = strlen(suffix);
  return n >= m && strcmp(s + n - m, suffix) == 0;
}

/* Writes `bytes` as the record <dir>/<name>.<pid>.<n>. */
static void record(const char* name, const char* bytes, size_t size) {
  const char* dir = getenv("SAVE_TRACE_DIR");
  if (!dir) return;
  char final_path[4096], temp_path[4200];
  snprintf(final_path, sizeof final_path, "%s/%s.%d.%lu", dir, name, (int)getpid(), ++records);
  snprintf(temp_path, sizeof temp_path, "%s.part", final_path);
  int fd = open(temp_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n <= 0) break;
    done += (size_t)n;
  }
  close(fd);
  if (done == size) real_rename()(temp_path, final_path);
}

int rename(const char* from, const char* to) {
  if (ends_with(to, ".pso")) {
    int fd = open(from, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      char* bytes = NULL;
      size_t size = 0, capacity = 0;
      for (;;) {
        if (size == capacity) {
          capacity = capacity ? capacity * 2 : 4096;
          bytes = realloc(bytes, capacity);
          if (!bytes) break;
        }
        ssize_t n = read(fd, bytes + size, capacity - size);
        if (n <= 0) break;
        size += (size_t)n;
      }
      close(fd);
      const char* base = strrchr(to, '/');
      if (bytes) record(base ? base + 1 : to, bytes, size);
      free(bytes);
    }
  }
  return real_rename()(from, to);
}

int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg, char** error) {
  static exec_fn real;
  if (!real) real = (exec_fn)dlsym(RTLD_NEXT, "sqlite3_exec");
  if (sql && strcmp(sql, "COMMIT") == 0) {
    sqlite3_stmt* rows = NULL;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences ORDER BY key", -1, &rows, NULL) == SQLITE_OK) {
      char* text = NULL;
      size_t size = 0;
      FILE* out = open_memstream(&text, &size);
      while (out && sqlite3_step(rows) == SQLITE_ROW) {
        const char* key = (const char*)sqlite3_column_text(rows, 0);
        const char* value = (const char*)sqlite3_column_text(rows, 1);
        fprintf(out, "%s\t%s\n", key ? key : "", value ? value : "");
      }
      sqlite3_finalize(rows);
      if (out) {
        fclose(out);
        record("store", text, size);
      }
      free(text);
    }
  }
  return real(db, sql, callback, arg, error);
}
