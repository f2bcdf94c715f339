#pragma once
// The game's log: debug and error lines as plain text, exactly as the game writes them. Error lines are
// printed to stderr during a run, debug lines only when the run is verbose; tests can capture both.
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Error };

struct Line {
  Level level;
  std::string text;
};

void debug(std::string_view text);
void error(std::string_view text);

// Capture keeps every line in memory (tests); echo prints them to stderr (runs). Capture starts off, echo on.
// Echo prints debug lines only while verbose (off at start): the components' debugging chatter stays out
// of a player's terminal unless asked for.
void setCapture(bool on);
void setEcho(bool on);
void setVerbose(bool on);
const std::vector<Line>& captured();
void clearCaptured();
// Number of captured lines whose text equals `text` exactly.
int count(std::string_view text);

}  // namespace engine::log
