// The line batch's vertices and indices, before anything reaches the GPU.
#include <gtest/gtest.h>

#include "core/AllocatedMemory.h"
#include "d3d11/D3D11Frame.h"
#include "d3d11/D3D11LineBatch.h"
#include "d3d11/resources/D3D11RenderSettings.h"

namespace moxtrell {
namespace {

TEST(LineBatch, BuildsTwoVerticesAndTwoIndicesPerLine) {
  AllocatedMemory::Instance();
  D3D11RenderSettings::Instance()->invert_y() = false;
  D3D11LineBatch batch;
  batch.AddLine(0, 0, 0, 1, 0, 0, 10, 5, 0, 0, 0, 1);
  batch.AddLine(1, 2, 3, 0, 1, 0, 4, 5, 6, 1, 1, 1);
  D3D11RenderSettings::Instance()->invert_y() = true;
  batch.AddLine(0, 7, 0, 0, 0, 0, 0, -7, 0, 0, 0, 0);
  D3D11RenderSettings::Instance()->invert_y() = false;

  ASSERT_EQ(batch.vertices().size(), 6u);
  EXPECT_EQ(batch.indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  const Vertex& first = batch.vertices()[0];
  const Vertex& second = batch.vertices()[1];
  EXPECT_FLOAT_EQ(second.position.x, 10.0f);
  // Invert-Y off negates the script's y.
  EXPECT_FLOAT_EQ(second.position.y, -5.0f);
  EXPECT_FLOAT_EQ(second.position.w, 1.0f);
  EXPECT_FLOAT_EQ(first.colour.x, 1.0f);
  EXPECT_FLOAT_EQ(first.colour.w, 1.0f);
  EXPECT_FLOAT_EQ(second.colour.z, 1.0f);
  EXPECT_FLOAT_EQ(first.tex_coords.x, 0.0f);
  EXPECT_FLOAT_EQ(second.tex_coords.y, 1.0f);
  EXPECT_FLOAT_EQ(second.normal.x + second.normal.y + second.normal.z + second.tangent.x + second.bitangent.z, 0.0f);
  // Invert-Y on keeps it, read at the moment the line is added.
  EXPECT_FLOAT_EQ(batch.vertices()[4].position.y, 7.0f);
  EXPECT_FLOAT_EQ(batch.vertices()[5].position.y, -7.0f);
}

TEST(LineBatch, FlushWithoutLinesDoesNothing) {
  D3D11LineBatch batch;
  batch.Flush(D3D11Frame());
  EXPECT_TRUE(batch.vertices().empty());
}

}  // namespace
}  // namespace moxtrell
