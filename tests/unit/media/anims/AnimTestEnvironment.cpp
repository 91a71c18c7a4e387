// The anim tests' engine: V8 to parse the files, and a content manager that knows anims.
#include <gtest/gtest.h>

#include "content/ContentManager.h"
#include "js/JSStateWrapper.h"
#include "media/anims/Anim.h"
#include "unit/media/MediaContent.h"

namespace moxtrell::test {
namespace {

const ContentKind kKinds[] = {{"anim", ContentTypes::Anim, &CreateContentOf<Anim>}};

class AnimEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    MediaGameDirectory();
    ContentManager::Instance()->set_kinds(kKinds);
    JSStateWrapper::Instance()->Initialise();
  }
  void TearDown() override {
    JSStateWrapper::Instance()->Destroy();
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new AnimEnvironment);

}  // namespace
}  // namespace moxtrell::test
