// The sound tests' engine: the mixer on SDL's silent driver, and a content manager that knows
// sounds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "content/ContentManager.h"
#include "media/sound/Sound.h"
#include "unit/media/MediaContent.h"

namespace moxtrell::test {
namespace {

const ContentKind kKinds[] = {{"sound", ContentTypes::Sound, &CreateContentOf<Sound>}};

class SoundEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MediaGameDirectory();
    ContentManager::Instance()->set_kinds(kKinds);
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new SoundEnvironment);

}  // namespace
}  // namespace moxtrell::test
