// The script state with every global the game registers, for the tests of the script functions:
// started once for the test program, as start-up starts it, without a window or a device.
#include <gtest/gtest.h>

#include "app/CVar.h"
#include "app/EngineTables.h"
#include "app/Game.h"
#include "content/ContentManager.h"
#include "js/JSStateWrapper.h"

namespace moxtrell::test {
namespace {

class ScriptEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char program[] = "./unit_script";
    char* argv[] = {program};
    CVar::Instance()->ParseCommandLine(1, argv);
    Game::Instance();
    ContentManager::Instance();
    HandDownEngineTables();
    JSStateWrapper::Instance()->Initialise();
    JSStateWrapper::set_ready();
  }
  void TearDown() override { JSStateWrapper::Instance()->Destroy(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ScriptEnvironment);

}  // namespace
}  // namespace moxtrell::test
