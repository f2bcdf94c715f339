#include "engine/persist/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path>& chosenFolder() {
  static std::optional<fs::path> folder;
  return folder;
}

bool folderChecked = false;  // created (or the failure logged) since the folder was chosen

fs::path defaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return fs::path(xdg) / "gravewatch";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw && pw->pw_dir ? pw->pw_dir : ".";
  }
  return fs::path(home) / ".local" / "share" / "gravewatch";
}

std::string describeErrno(const std::string& what, const fs::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// Writes all of `bytes`, resuming after interruptions and short writes.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// 16 hex digits that no other temporary of this process, or most likely of any other, has.
std::string uniqueSuffix() {
  static std::atomic<uint64_t> counter{0};
  static const uint64_t seed = [] {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device() ^ (static_cast<uint64_t>(::getpid()) << 16);
  }();
  uint64_t x = seed + 0x9e3779b97f4a7c15ull * ++counter;  // one splitmix64 step per name
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  x ^= x >> 31;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(x));
  return text;
}

// Makes a rename inside `folder` durable.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

const fs::path& dataFolder() {
  std::optional<fs::path>& folder = chosenFolder();
  if (!folder) folder = defaultFolder();
  if (!folderChecked) {
    folderChecked = true;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec) log::error("cannot create the data folder " + folder->string() + ": " + ec.message());
  }
  return *folder;
}

void setDataFolder(fs::path folder) {
  if (folder.empty()) {
    chosenFolder().reset();
  } else {
    chosenFolder() = std::move(folder);
  }
  folderChecked = false;
}

Result<std::string> readFile(const fs::path& file, size_t maxBytes) {
  // Opened without waiting: a pipe without a writer would otherwise block the open for ever.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Error{describeErrno("cannot open", file)};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Error{"cannot read " + file.string() + ": not a regular file"};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return Error{"cannot read " + file.string() + ": larger than " + std::to_string(maxBytes) + " bytes"};
  }
  std::string out;
  char buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string message = describeErrno("cannot read", file);
      ::close(fd);
      return Error{std::move(message)};
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
    if (out.size() > maxBytes) {  // the file grew while we read it
      ::close(fd);
      return Error{"cannot read " + file.string() + ": larger than " + std::to_string(maxBytes) + " bytes"};
    }
  }
  ::close(fd);
  return out;
}

Status writeFileAtomically(const fs::path& file, std::string_view bytes) {
  // A temporary of its own ("<file>.tmp-<random>"), created only if nothing has the name (not even a
  // link planted there): writers of the same file never share one, and none writes through a link.
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = file;
    temp += ".tmp-" + uniqueSuffix();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Error{describeErrno("cannot create", temp)};
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    std::string message = describeErrno("cannot write", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return Error{std::move(message)};
  }
  if (::close(fd) != 0) {
    std::string message = describeErrno("cannot write", temp);
    ::unlink(temp.c_str());
    return Error{std::move(message)};
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    std::string message = describeErrno("cannot replace", file);
    ::unlink(temp.c_str());
    return Error{std::move(message)};
  }
  syncFolder(file.parent_path());
  return {};
}

Status renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return Error{describeErrno("cannot rename " + from.string() + " to", to)};
  // A file system without the flag: a hard link fails when the name is taken, as the flag would.
  if (::link(from.c_str(), to.c_str()) != 0) return Error{describeErrno("cannot rename " + from.string() + " to", to)};
  if (::unlink(from.c_str()) != 0) return Error{describeErrno("cannot remove", from)};
  return {};
}

}  // namespace engine
