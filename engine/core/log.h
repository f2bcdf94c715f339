#pragma once
// The game's log: debug and error lines as plain text, exactly as the game writes them. Lines are
// printed to stderr during a run and can be captured by tests.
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
void setCapture(bool on);
void setEcho(bool on);
const std::vector<Line>& captured();
void clearCaptured();
// Number of captured lines whose text equals `text` exactly.
int count(std::string_view text);

}  // namespace engine::log
