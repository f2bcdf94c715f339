// gravewatch: the game's executable. It opens a window and plays from the start-up scene, or runs
// headless (tests, the bot) and ends with a one-line summary of the run on stdout.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  app::Command command;
  if (const auto status = app::parseCommandLine(argc, argv, command, std::cout, std::cerr)) return *status;
  engine::log::setVerbose(command.options.verbose);
  if (command.checkContent) return app::checkContent(command.options);
  if (!command.readPso.empty()) return app::readPso(command.readPso);
  if (!command.writePso.empty()) return app::writePso(command.writePso, std::cin);
  return app::run(command.options);
}
