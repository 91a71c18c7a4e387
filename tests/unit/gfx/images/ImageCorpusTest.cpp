// Images made by others (PngSuite, the DirectX SDK's DDS media) read into textures and compared,
// sample by sample, with ImageMagick's decode of the same files (tests/corpus/reference); the
// PNG files the suite marks as broken are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "unit/gfx/GfxHarness.h"
#include "gfx/DeviceCore.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/images/TextureFile.h"

namespace moxtrell::gfx::testing {
namespace {

const std::string kCorpus = MOXTRELL_CORPUS_DIR;

std::vector<std::string> FilesOf(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  DIR* dir = opendir((kCorpus + "/" + folder).c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
      names.push_back(name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

struct Sample {
  std::uint16_t x, y;
  std::uint8_t rgba[4];
};

struct Reference {
  std::uint32_t width = 0, height = 0;
  std::vector<Sample> samples;
};

bool ReadReference(const std::string& path, Reference* reference) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 16 || std::memcmp(bytes.data(), "MXRF", 4) != 0) return false;
  std::uint32_t count = 0;
  std::memcpy(&reference->width, bytes.data() + 4, 4);
  std::memcpy(&reference->height, bytes.data() + 8, 4);
  std::memcpy(&count, bytes.data() + 12, 4);
  if (bytes.size() != 16 + std::size_t{count} * 8) return false;
  reference->samples.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* at = bytes.data() + 16 + std::size_t{i} * 8;
    std::memcpy(&reference->samples[i].x, at, 2);
    std::memcpy(&reference->samples[i].y, at + 2, 2);
    std::memcpy(reference->samples[i].rgba, at + 4, 4);
  }
  return true;
}

class ImageCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h.ok()) << h.surface().error(); }

  // Level 0 of the texture a file gives, as 8-bit RGBA rows from the top.
  bool Decoded(const std::string& path, std::uint32_t* width, std::uint32_t* height, std::vector<std::uint8_t>* texels,
               HRESULT* result) {
    Ref<ShaderResourceView> view;
    *result = CreatePictureViewFromFile(h.device.get(), path, view.put(), nullptr);
    if (Failed(*result)) return false;
    Ref<Resource> resource;
    view->GetResource(resource.put());
    auto* texture = static_cast<Texture2D*>(resource.get());
    *width = texture->desc().Width;
    *height = texture->desc().Height;
    // One 2D picture, whatever the file held.
    EXPECT_EQ(texture->desc().ArraySize, 1u);
    EXPECT_EQ(texture->desc().MiscFlags, 0u);
    texture->core()->FlushDraws();
    texels->assign(std::size_t{*width} * *height * 4, 0);
    glGetTextureSubImage(texture->name(), 0, 0, 0, 0, *width, *height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                         static_cast<GLsizei>(texels->size()), texels->data());
    return true;
  }

  // Every file of the folder against its reference: decoded at the reference's size, and every
  // sample within tolerance levels of it.
  void ExpectLikeReferences(const std::string& folder, const std::vector<std::string>& files, int tolerance) {
    ASSERT_FALSE(files.empty()) << "no files in " << kCorpus << "/" << folder;
    for (const std::string& file : files) {
      SCOPED_TRACE(folder + "/" + file);
      Reference reference;
      ASSERT_TRUE(ReadReference(kCorpus + "/reference/" + folder + "/" + file + ".ref", &reference));
      std::uint32_t width = 0, height = 0;
      std::vector<std::uint8_t> texels;
      HRESULT result = S_OK;
      ASSERT_TRUE(Decoded(kCorpus + "/" + folder + "/" + file, &width, &height, &texels, &result))
          << "refused: " << std::hex << result;
      ASSERT_EQ(width, reference.width);
      ASSERT_EQ(height, reference.height);
      int off = 0;
      for (const Sample& s : reference.samples) {
        const std::uint8_t* got = &texels[(std::size_t{s.y} * width + s.x) * 4];
        for (int c = 0; c < 4; ++c) {
          if (std::abs(got[c] - s.rgba[c]) > tolerance && ++off <= 3) {
            ADD_FAILURE() << "pixel (" << s.x << ", " << s.y << ") channel " << c << ": " << int{got[c]}
                          << ", the reference " << int{s.rgba[c]};
          }
        }
      }
      EXPECT_EQ(off, 0) << "samples off by more than " << tolerance << " levels";
    }
  }

  Harness h{16, 16};
};

// Gamma chunks are not applied, by either decoder.
TEST_F(ImageCorpusTest, EveryValidPngOfTheSuiteShowsItsPixelsAndEveryBrokenOneIsRefused) {
  std::vector<std::string> valid;
  int broken = 0;
  for (const std::string& file : FilesOf("png", ".png")) {
    if (file[0] != 'x') {
      valid.push_back(file);
      continue;
    }
    SCOPED_TRACE(file);
    ++broken;
    Ref<ShaderResourceView> view;
    EXPECT_EQ(CreateShaderResourceViewFromFile(h.device.get(), kCorpus + "/png/" + file, view.put()), E_INVALID_IMAGE);
    EXPECT_FALSE(view);
  }
  EXPECT_GT(broken, 0);
  ExpectLikeReferences("png", valid, 3);
}

// Block-compressed files may differ from ImageMagick's decode by the rounding of the colours
// between a block's two end points.
TEST_F(ImageCorpusTest, EveryDdsShowsItsPictureAndACubeOrVolumeItsFirstFaceOrSlice) {
  ExpectLikeReferences("dds", FilesOf("dds", ".dds"), 3);
}

}  // namespace
}  // namespace moxtrell::gfx::testing
