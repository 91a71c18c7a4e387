// The game loop's clock and the system clock it is read from.
#include "core/GameClock.h"

#include <chrono>

namespace moxtrell {

GameClock& GameClock::Instance() {
  static GameClock clock;
  return clock;
}

int64_t GameClock::Now() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace moxtrell
