/*
 * Holds the one process-wide Screen, built with its defaults on first use.
 */
#include "engine/fx/screen.h"

namespace engine {

Screen& screen() {
  static Screen s;
  return s;
}

}  // namespace engine
