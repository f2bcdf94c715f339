// gravewatch: the game's executable.
#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"Gravewatch: a first-person shooter of short levels and undead waves"};
  app.set_version_flag("--version", std::string("gravewatch ") + GW_VERSION);
  CLI11_PARSE(app, argc, argv);
  std::printf("gravewatch %s\n", GW_VERSION);
  return 0;
}
