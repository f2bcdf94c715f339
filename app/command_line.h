#pragma once
// The command line of gravewatch: every option read and checked, so that a run never starts with a
// value it cannot play with (a NaN frame time, an endless limit, a seed that does not fit).
#include <optional>
#include <ostream>
#include <string>

#include "app/options.h"

namespace app {

// What the command line asks for: a run, or one of the tools.
struct Command {
  Options options;
  bool checkContent = false;
  std::string readPso;   // print the text of this data-asset file
  std::string writePso;  // write standard input as this data-asset file
};

// The limits of the options that end a run.
inline constexpr uint64_t kMaxFrames = 100'000'000;  // about 19 days at 60 frames per second
inline constexpr double kMaxSeconds = 1'000'000;     // about 11 days

// Reads the arguments into `command`. Returns the exit status to end with at once, after --help or
// --version (printed on `out`) or a bad option (the message on `err`), or nothing to go on.
std::optional<int> parseCommandLine(int argc, const char* const* argv, Command& command, std::ostream& out,
                                    std::ostream& err);

}  // namespace app
