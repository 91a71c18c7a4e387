// The render queue's drawing order and its handling of elements that are destroyed, despawned or moved.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/AllocatedMemory.h"
#include "d3d11/D3D11Camera.h"
#include "d3d11/D3D11RenderQueue.h"
#include "d3d11/D3D11RenderTarget.h"
#include "d3d11/D3D11RenderElement.h"

namespace moxtrell {
namespace {

class TestElement : public D3D11RenderElement {
 public:
  TestElement(float z, ElementType type = ElementType::World, float x = 0.0f) {
    translation_ = math::XMFLOAT4(x, 0.0f, z, 1.0f);
    element_type_ = static_cast<int>(type);
  }
  ~TestElement() = default;

  D3D11VertexBuffer* vertex_buffer() override { return nullptr; }

  // What "spawn" does once it has found the target.
  void SpawnInto(D3D11RenderTarget* target, D3D11RenderQueue* queue) {
    queue->Add(this);
    render_target_ = target;
    spawned_ = true;
  }
};

struct Drawn {
  std::vector<float> world;
  std::vector<float> interface;
  bool interface_after_world = true;
};

Drawn WalkOnce(D3D11RenderQueue& queue, const D3D11Camera* camera) {
  Drawn drawn;
  bool between = false;
  queue.Walk(
      camera, [&](D3D11RenderElement* e) {
        drawn.interface_after_world = drawn.interface_after_world && !between;
        drawn.world.push_back(e->translation().z);
      },
      [&] { between = true; },
      [&](D3D11RenderElement* e) {
        drawn.interface_after_world = drawn.interface_after_world && between;
        drawn.interface.push_back(e->translation().z);
      });
  return drawn;
}

class RenderQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { AllocatedMemory::Instance(); }

  D3D11RenderTarget target_a_{"a"};
  D3D11RenderTarget target_b_{"b"};
  D3D11RenderQueue queue_a_{&target_a_};
  D3D11RenderQueue queue_b_{&target_b_};
};

TEST_F(RenderQueueTest, OrdersWorldByCameraAndInterfaceByDepth) {
  struct Case {
    const char* label;
    CameraType type;
    std::vector<float> world_z;
    std::vector<float> expected_world;
  };
  const Case cases[] = {
      {"perspective: farthest first", CameraType::Perspective, {5, 10, -20, 1}, {-20, 10, 5, 1}},
      {"orthographic: lowest z first", CameraType::Orthographic, {1, 3, 2}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    D3D11Camera camera(static_cast<int>(c.type));
    std::vector<std::unique_ptr<TestElement>> elements;
    for (float z : c.world_z) {
      elements.push_back(std::make_unique<TestElement>(z));
    }
    elements.push_back(std::make_unique<TestElement>(0.5f, ElementType::Interface));
    elements.push_back(std::make_unique<TestElement>(0.2f, ElementType::Interface));
    for (auto& element : elements) {
      element->SpawnInto(&target_a_, &queue_a_);
    }
    const Drawn drawn = WalkOnce(queue_a_, &camera);
    EXPECT_EQ(drawn.world, c.expected_world) << c.label;
    EXPECT_EQ(drawn.interface, (std::vector<float>{0.2f, 0.5f})) << c.label;
    EXPECT_TRUE(drawn.interface_after_world) << c.label;
  }
}

TEST_F(RenderQueueTest, EqualDepthsAreDrawnInSpawnOrderEveryFrame) {
  // Each element is told apart by its x; all of a case are at one depth (one distance from a
  // perspective camera at the origin), but for those whose depth is not a number.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* label;
    CameraType type;
    ElementType element;
    std::vector<std::pair<float, float>> x_and_z;
    std::vector<float> expected_x;
  };
  const Case cases[] = {
      {"interface", CameraType::Orthographic, ElementType::Interface,
       {{1, 0}, {2, 0}, {3, nan}, {4, 0}, {5, 0}, {6, nan}}, {3, 6, 1, 2, 4, 5}},
      {"orthographic world", CameraType::Orthographic, ElementType::World,
       {{1, 2}, {2, 2}, {3, 2}, {4, nan}, {5, 2}}, {4, 1, 2, 3, 5}},
      // x * x + z * z is 25 for each: the same distance, exactly.
      {"perspective world", CameraType::Perspective, ElementType::World,
       {{3, 4}, {-3, 4}, {4, 3}, {0, 5}, {5, 0}, {nan, 1}}, {nan, 3, -3, 4, 0, 5}},
      // Enough for the sort to partition rather than insert one by one.
      {"many at two depths", CameraType::Orthographic, ElementType::Interface, {}, {}},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (int i = 0; i < 60; ++i) all.back().x_and_z.push_back({static_cast<float>(i), i % 3 == 0 ? 1.0f : 0.0f});
  for (int i = 0; i < 60; ++i) {
    if (i % 3 != 0) all.back().expected_x.push_back(static_cast<float>(i));
  }
  for (int i = 0; i < 60; i += 3) all.back().expected_x.push_back(static_cast<float>(i));
  for (const Case& c : all) {
    D3D11RenderTarget target("ties");
    D3D11RenderQueue queue(&target);
    D3D11Camera camera(static_cast<int>(c.type));
    std::vector<std::unique_ptr<TestElement>> elements;
    for (const auto& [x, z] : c.x_and_z) {
      elements.push_back(std::make_unique<TestElement>(z, c.element, x));
      elements.back()->SpawnInto(&target, &queue);
    }
    // The sort is not stable: without an order among equals, frames would differ.
    for (int frame = 0; frame < 4; ++frame) {
      std::vector<float> drawn;
      const auto note = [&](D3D11RenderElement* e) { drawn.push_back(e->translation().x); };
      queue.Walk(&camera, note, [] {}, note);
      ASSERT_EQ(drawn.size(), c.expected_x.size()) << c.label;
      for (size_t i = 0; i < drawn.size(); ++i) {
        const bool same = std::isnan(c.expected_x[i]) ? std::isnan(drawn[i]) : drawn[i] == c.expected_x[i];
        EXPECT_TRUE(same) << c.label << ", frame " << frame << ", place " << i << ": " << drawn[i];
      }
    }
    for (auto& element : elements) element->Despawn();
  }
}

TEST_F(RenderQueueTest, DistanceCountsEveryAxisFromTheCamera) {
  D3D11Camera camera(static_cast<int>(CameraType::Perspective));
  camera.set_translation(math::XMVectorSet(100.0f, 0.0f, 0.0f, 1.0f));
  TestElement near_in_x(50.0f, ElementType::World, 100.0f);  // 50 away
  TestElement far_in_x(10.0f, ElementType::World, 0.0f);     // about 100.5 away
  near_in_x.SpawnInto(&target_a_, &queue_a_);
  far_in_x.SpawnInto(&target_a_, &queue_a_);
  EXPECT_EQ(WalkOnce(queue_a_, &camera).world, (std::vector<float>{10.0f, 50.0f}));
}

TEST_F(RenderQueueTest, WithoutACameraOnlyInterfaceElementsAreDrawn) {
  TestElement world(1.0f);
  TestElement widget(0.1f, ElementType::Interface);
  world.SpawnInto(&target_a_, &queue_a_);
  widget.SpawnInto(&target_a_, &queue_a_);
  const Drawn drawn = WalkOnce(queue_a_, nullptr);
  EXPECT_TRUE(drawn.world.empty());
  EXPECT_EQ(drawn.interface, (std::vector<float>{0.1f}));
  // The world element stays listed for a frame with a camera.
  EXPECT_EQ(queue_a_.world_elements().size(), 1u);
}

TEST_F(RenderQueueTest, SpawningTwiceListsOnce) {
  TestElement element(1.0f);
  element.SpawnInto(&target_a_, &queue_a_);
  queue_a_.Add(&element);
  EXPECT_EQ(queue_a_.world_elements().size(), 1u);
}

TEST_F(RenderQueueTest, DeletedElementsLeaveBlanksThatTheNextWalkDrops) {
  D3D11Camera camera(0);
  TestElement kept(1.0f);
  kept.SpawnInto(&target_a_, &queue_a_);
  {
    TestElement spawned(2.0f);
    spawned.SpawnInto(&target_a_, &queue_a_);
    TestElement despawned(3.0f);
    despawned.SpawnInto(&target_a_, &queue_a_);
    // Despawned first, then deleted before any walk: its entry must not outlive it.
    despawned.Despawn();
  }
  ASSERT_EQ(queue_a_.world_elements().size(), 3u);
  EXPECT_EQ(queue_a_.world_elements()[1], nullptr);
  EXPECT_EQ(queue_a_.world_elements()[2], nullptr);
  EXPECT_EQ(WalkOnce(queue_a_, &camera).world, (std::vector<float>{1.0f}));
  EXPECT_EQ(queue_a_.world_elements().size(), 1u);
}

TEST_F(RenderQueueTest, AnElementMovedToAnotherTargetIsDrawnThereOnly) {
  D3D11Camera camera(0);
  TestElement element(4.0f);
  element.SpawnInto(&target_a_, &queue_a_);
  element.Despawn();
  element.SpawnInto(&target_b_, &queue_b_);

  // Clearing A despawns only what still lives in A.
  TestElement stays_in_a(5.0f);
  stays_in_a.SpawnInto(&target_a_, &queue_a_);
  queue_a_.Clear();
  EXPECT_TRUE(element.spawned());
  EXPECT_EQ(element.render_target(), &target_b_);
  EXPECT_FALSE(stays_in_a.spawned());
  EXPECT_TRUE(queue_a_.world_elements().empty());

  EXPECT_TRUE(WalkOnce(queue_a_, &camera).world.empty());
  EXPECT_EQ(WalkOnce(queue_b_, &camera).world, (std::vector<float>{4.0f}));
}

TEST_F(RenderQueueTest, StaleEntryIsDroppedWhileTheElementLivesOnElsewhere) {
  D3D11Camera camera(0);
  auto element = std::make_unique<TestElement>(4.0f);
  element->SpawnInto(&target_a_, &queue_a_);
  element->Despawn();
  element->SpawnInto(&target_b_, &queue_b_);
  EXPECT_TRUE(WalkOnce(queue_a_, &camera).world.empty());
  EXPECT_TRUE(queue_a_.world_elements().empty());
  // Deleting it now touches only B's list.
  element.reset();
  EXPECT_EQ(queue_b_.world_elements()[0], nullptr);
}

TEST_F(RenderQueueTest, AQueueThatGoesFirstIsForgottenByItsElements) {
  auto element = std::make_unique<TestElement>(1.0f);
  {
    D3D11RenderTarget target("short-lived");
    D3D11RenderQueue queue(&target);
    element->SpawnInto(&target, &queue);
    element->Despawn();
  }
  // The element lives on in another queue, and deleting it reaches that one alone: never the
  // queue that is gone (the sanitizer build reports a reach into it).
  element->SpawnInto(&target_a_, &queue_a_);
  D3D11Camera camera(0);
  EXPECT_EQ(WalkOnce(queue_a_, &camera).world, (std::vector<float>{1.0f}));
  element.reset();
  EXPECT_EQ(queue_a_.world_elements(), (std::vector<D3D11RenderElement*>{nullptr}));
}

}  // namespace
}  // namespace moxtrell
