// What holds cameras and targets without owning them: the frame queue and the multi-target
// lists. None may keep a pointer to one that is gone.
#include <memory>

#include <gtest/gtest.h>

#include "core/AllocatedMemory.h"
#include "d3d11/D3D11Camera.h"
#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/D3D11RenderRegistry.h"
#include "d3d11/D3D11RenderTarget.h"

namespace moxtrell {
namespace {

class FrameLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { AllocatedMemory::Instance(); }
};

TEST_F(FrameLinksTest, DeletedCamerasAndTargetsBlankTheirQueuedPairs) {
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  D3D11RenderTarget kept("kept");
  auto camera = std::make_unique<D3D11Camera>(0);
  auto target = std::make_unique<D3D11RenderTarget>("gone");
  device->QueueRender(camera.get(), &kept);
  device->QueueRender(nullptr, target.get());
  // The record of the pair being drawn is blanked too, so no pass after the deletion reads it.
  D3D11Frame drawing = device->MakeFrame(camera.get(), target.get());
  D3D11RenderRegistry::Instance().set_drawing(&drawing);
  D3D11RenderRegistry::Instance().ForgetRenderTarget(target.get());
  camera.reset();
  D3D11RenderRegistry::Instance().set_drawing(nullptr);
  EXPECT_EQ(drawing.camera, nullptr);
  EXPECT_EQ(drawing.target, nullptr);
  ASSERT_EQ(device->frame_queue().size(), 2u);
  EXPECT_EQ(device->frame_queue()[0].first, nullptr);
  EXPECT_EQ(device->frame_queue()[0].second, &kept);
  EXPECT_EQ(device->frame_queue()[1].second, nullptr);
  // A device without its input layout draws nothing, and the pairs do not pile up.
  device->Draw();
  EXPECT_TRUE(device->frame_queue().empty());
}

TEST_F(FrameLinksTest, ADeletedMultiTargetLeavesEveryListItWasIn) {
  D3D11RenderTarget first("first");
  D3D11RenderTarget second("second");
  first.AddMultiTarget(&first);
  second.AddMultiTarget(&second);
  {
    D3D11RenderTarget shared("shared");
    first.AddMultiTarget(&shared);
    first.AddMultiTarget(&shared);
    second.AddMultiTarget(&shared);
    EXPECT_EQ(first.multi_targets().size(), 3u);
  }
  EXPECT_EQ(first.multi_targets(), (std::vector<D3D11RenderTarget*>{&first}));
  EXPECT_EQ(second.multi_targets(), (std::vector<D3D11RenderTarget*>{&second}));

  // A list that goes first is forgotten by the targets it named.
  auto owner = std::make_unique<D3D11RenderTarget>("owner");
  owner->AddMultiTarget(&first);
  owner.reset();
  D3D11RenderTarget later("later");
  later.AddMultiTarget(&first);
  EXPECT_EQ(later.multi_targets().size(), 1u);
}

TEST_F(FrameLinksTest, MultiTargetListsStopAtSeven) {
  D3D11RenderTarget owner("owner");
  D3D11RenderTarget other("other");
  owner.AddMultiTarget(nullptr);
  for (int i = 0; i < 9; ++i) {
    owner.AddMultiTarget(&other);
  }
  EXPECT_EQ(owner.multi_targets().size(), D3D11RenderTarget::kMaxMultiTargets);
}

}  // namespace
}  // namespace moxtrell
