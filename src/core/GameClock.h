// The game loop's clock as the floors below it read it: the game's time, the last frame's
// length and whether the loop still runs. The Game object advances it.
#pragma once

#include <cstdint>

namespace moxtrell {

struct GameClock {
  static GameClock& Instance();

  // The system clock in 100-nanosecond ticks since 1970.
  static int64_t Now();

  double time = 0.0;
  double delta_time = 0.0;
  bool started = true;
};

}  // namespace moxtrell
