/*
 * Sends debug and error lines through one write step, which prints and stores them according to
 * switches in a single shared state. The two outputs are independent, so a line can be captured
 * without being printed.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {

struct State {
  std::mutex mutex;
  std::vector<Line> lines;
  bool capture = false;
  bool echo = true;
  bool verbose = false;
};

// Built on first use, so static initialisers elsewhere can already log.
State& state() {
  static State s;
  return s;
}

void write(Level level, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo && (level == Level::Error || s.verbose)) {
    // A string_view need not be null-terminated, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", level == Level::Error ? "error: " : "", static_cast<int>(text.size()),
                 text.data());
  }
  if (s.capture) s.lines.push_back({level, std::string(text)});
}

}  // namespace

void debug(std::string_view text) { write(Level::Debug, text); }
void error(std::string_view text) { write(Level::Error, text); }

void setCapture(bool on) {
  std::lock_guard lock(state().mutex);
  state().capture = on;
}
void setEcho(bool on) {
  std::lock_guard lock(state().mutex);
  state().echo = on;
}
void setVerbose(bool on) {
  std::lock_guard lock(state().mutex);
  state().verbose = on;
}
const std::vector<Line>& captured() { return state().lines; }
void clearCaptured() {
  std::lock_guard lock(state().mutex);
  state().lines.clear();
}
// Ignores the level, and misses lines written while capture was off.
int count(std::string_view text) {
  std::lock_guard lock(state().mutex);
  return static_cast<int>(
      std::count_if(state().lines.begin(), state().lines.end(), [&](const Line& l) { return l.text == text; }));
}

}  // namespace engine::log
