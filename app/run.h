#pragma once
// The executable's commands: play (in the window or headless), check the content, read and write
// data-asset files. Each returns the process exit code.
#include <istream>
#include <string>

#include "app/options.h"
#include "app/run_observer.h"

namespace app {

int run(const Options& options);
int checkContent(const Options& options);
int readPso(const std::string& file);
// Writes what `in` holds (standard input) as a data-asset file.
int writePso(const std::string& file, std::istream& in);

// Plays a headless run to its end; false (with `error`) when it cannot start.
bool runHeadless(const Options& options, RunSummary& summary, std::string& error);

}  // namespace app
