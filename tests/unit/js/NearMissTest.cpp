// The near miss a missing callback's line names: case, one slip, a swap, and names too far off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "js/NearMiss.h"

namespace moxtrell {
namespace {

// The properties a game's object "Game" has besides its callbacks.
const std::vector<std::string> kGame = {"quit", "time", "setTime", "fixedStep", "setFixedStep", "render", "cleanUp"};

TEST(NearMiss, NamesThePropertyAMisspeltCallbackMeant) {
  const struct {
    std::string wanted;
    std::string defined;
    std::string named;
  } cases[] = {
      {"Initialise", "Intialise", "Intialise"},     // a letter left out
      {"Initialise", "Initialize", "Initialize"},   // one replaced
      {"Initialise", "Initiailse", "Initiailse"},   // two neighbours swapped
      {"Initialise", "initialise", "initialise"},   // case alone
      {"Initialise", "Initilaize", "Initilaize"},   // two slips in ten letters
      {"Draw", "draw", "draw"},
      {"Draw", "Drw", "Drw"},
      {"OnReload", "onReload", "onReload"},
      {"Initialise", "Init", ""},                   // too short to be meant
      {"Draw", "Dr", ""},                           // two slips in four letters
      {"FixedUpdate", "Update", ""},                // another callback, not a slip
      {"Update", "render", ""},
      {"Shutdown", "Shutdown", ""},                 // the name itself is no near miss
  };
  for (const auto& c : cases) {
    std::vector<std::string> names = kGame;
    names.push_back(c.defined);
    EXPECT_EQ(NearMiss(c.wanted, names), c.named) << c.wanted << " with " << c.defined;
  }
}

TEST(NearMiss, TakesTheClosestAndOfEqualOnesTheFirst) {
  EXPECT_EQ(NearMiss("Update", {"Updat", "update"}), "update");
  EXPECT_EQ(NearMiss("Update", {"Updste", "Updata"}), "Updste");
  EXPECT_EQ(NearMiss("Update", {}), "");
}

}  // namespace
}  // namespace moxtrell
