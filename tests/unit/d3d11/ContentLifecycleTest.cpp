// Each renderer content type through the content manager: loaded and valid, reloaded into the
// same object, invalid but still there once unloaded, and gone at the end of the frame, with
// holders that notice it without touching the deleted item.
#include <gtest/gtest.h>

#include <string>

#include "D3D11TestSupport.h"
#include "content/ContentManager.h"
#include "content/ContentRef.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11Texture.h"

namespace moxtrell::test {
namespace {

TEST(ContentLifecycle, EveryTypeLoadsReloadsInPlaceAndUnloadsAtTheEndOfTheFrame) {
  const std::uint8_t grey[3] = {128, 128, 128};
  struct Case {
    ContentTypes type;
    const char* path;
    std::string text;
  };
  const Case cases[] = {
      {ContentTypes::Texture, "lifecycle/texture.tga", TgaImage(2, 2, grey)},
      {ContentTypes::Shader, "lifecycle/shader.fx",
       "float4 VS(float4 p : POSITION) : SV_POSITION { return p; }\nfloat4 PS() : SV_TARGET { return 1; }\n"},
      {ContentTypes::Effect, "lifecycle/effect.json", "{ \"techniques\": {} }"},
      {ContentTypes::Material, "lifecycle/material.json", "{ \"effect\": \"lifecycle/effect.json\" }"},
  };
  ContentManager* content = ContentManager::Instance();
  for (const Case& c : cases) {
    WriteGameFile(c.path, c.text);
    Logged([&] { content->Load(c.type, c.path); });
    Content* item = content->Get<Content>(c.path);
    ASSERT_NE(item, nullptr) << c.path;
    EXPECT_EQ(item->type(), c.type);
    EXPECT_TRUE(item->is_valid());
    ContentRef<Content> holder(item);
    Logged([&] { content->Reload(c.type, c.path); });
    EXPECT_EQ(content->Get<Content>(c.path), item) << c.path;
    EXPECT_EQ(holder.get(), item);
  }
  EXPECT_NE(content->Get<D3D11Material>("lifecycle/material.json")->effect(), nullptr);

  for (const Case& c : cases) {
    Content* item = content->Get<Content>(c.path);
    ContentRef<Content> holder(item);
    Logged([&] { content->Unload(c.type, c.path); });
    EXPECT_FALSE(item->is_valid()) << c.path;
    EXPECT_TRUE(content->Has(c.path));
  }
  // The material's effect was unloaded in the same frame.
  EXPECT_EQ(content->Get<D3D11Material>("lifecycle/material.json")->effect(), nullptr);
  content->ProcessUnloads();
  for (const Case& c : cases) {
    EXPECT_FALSE(content->Has(c.path)) << c.path;
  }
}

TEST(ContentLifecycle, AHolderThatDidNotLookDuringTheFrameStillLetsGo) {
  const std::uint8_t grey[3] = {128, 128, 128};
  WriteGameFile("lifecycle/quiet.tga", TgaImage(1, 1, grey));
  ContentManager* content = ContentManager::Instance();
  Logged([&] { content->Load(ContentTypes::Texture, "lifecycle/quiet.tga"); });
  ContentRef<D3D11Texture> holder(content->Get<D3D11Texture>("lifecycle/quiet.tga"));
  Logged([&] {
    content->Unload(ContentTypes::Texture, "lifecycle/quiet.tga");
    content->ProcessUnloads();
    // Another item may now live where the old one did.
    content->Load(ContentTypes::Texture, "lifecycle/quiet.tga");
  });
  EXPECT_EQ(holder.get(), nullptr);
  EXPECT_TRUE(holder.empty());
}

}  // namespace
}  // namespace moxtrell::test
