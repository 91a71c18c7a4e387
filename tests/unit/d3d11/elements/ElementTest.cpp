// The element base without a renderer: the world matrix as scale, offset, rotation and
// translation with the ancestors after it, alpha and blend handed down, the links to parents,
// children and animations, and the refusals of an element without geometry or camera.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AllocatedMemory.h"
#include "d3d11/D3D11RenderSettings.h"
#include "d3d11/elements/D3D11RenderElement.h"

namespace moxtrell {
namespace {

using namespace math;

class TestElement : public D3D11RenderElement {
 public:
  ~TestElement() = default;
  D3D11VertexBuffer* vertex_buffer() override { return nullptr; }
};

// An animation that only remembers the element it drives.
class TestAnimation : public Animation {
 public:
  ~TestAnimation() = default;
  void Update(const float&) override {}
  void Play() override {}
  void Pause() override {}
  void Stop() override {}
  bool& is_playing() override { return playing; }
  void SetTarget(D3D11RenderElement* element) override { target = element; }

  bool playing = false;
  D3D11RenderElement* target = nullptr;
};

XMFLOAT4 V(float x, float y, float z) { return XMFLOAT4(x, y, z, 1.0f); }

void ExpectMatrixNear(const XMMATRIX& got, const XMMATRIX& want, const std::string& label) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(got(row, column), want(row, column), 1e-4f) << label << " at (" << row << ", " << column << ")";
    }
  }
}

XMMATRIX S(const XMFLOAT4& v) { return XMMatrixScaling(v.x, v.y, v.z); }
XMMATRIX R(const XMFLOAT4& v) { return XMMatrixRotationRollPitchYaw(v.x, v.y, v.z); }
XMMATRIX T(const XMFLOAT4& v, float s) { return XMMatrixTranslation(v.x, s * v.y, v.z); }

class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override { AllocatedMemory::Instance(); }
};

TEST_F(ElementTest, OwnTransformIsScaleOffsetRotationTranslation) {
  struct Case {
    const char* label;
    XMFLOAT4 translation, rotation, scale, offset, size;
    bool positive_y;
  };
  const Case cases[] = {
      {"defaults", V(0, 0, 0), V(0, 0, 0), V(1, 1, 1), V(0, 0, 0), V(1, 1, 1), true},
      {"translation, y as given", V(1, 2, 3), V(0, 0, 0), V(1, 1, 1), V(0, 0, 0), V(1, 1, 1), true},
      {"translation, y mirrored", V(1, 2, 3), V(0, 0, 0), V(1, 1, 1), V(0, 0, 0), V(1, 1, 1), false},
      {"scale times size", V(0, 0, 0), V(0, 0, 0), V(2, 3, 4), V(0, 0, 0), V(0.5f, 2, 1), true},
      {"offset scaled, not mirrored", V(5, 6, 0), V(0, 0, 0), V(100, 50, 1), V(-0.5f, -0.5f, 0), V(1, 1, 1), false},
      {"everything", V(3, -2, 7), V(0.3f, -1.1f, 2.0f), V(2, 5, 1.5f), V(-0.5f, -0.25f, 0.1f), V(1.5f, 1, 2), false},
  };
  for (const Case& c : cases) {
    TestElement element;
    element.translation() = c.translation;
    element.rotation() = c.rotation;
    element.scale() = c.scale;
    element.offset() = c.offset;
    element.size() = c.size;
    const XMFLOAT4 e(c.scale.x * c.size.x, c.scale.y * c.size.y, c.scale.z * c.size.z, 1.0f);
    const XMMATRIX want = S(e) * XMMatrixTranslation(c.offset.x * e.x, c.offset.y * e.y, c.offset.z * e.z) *
                          R(c.rotation) * T(c.translation, c.positive_y ? 1.0f : -1.0f);
    ExpectMatrixNear(element.WorldMatrix(c.positive_y), want, c.label);
  }
}

TEST_F(ElementTest, OffsetOfHalfTurnsTheUnitSquareAboutItsCentre) {
  TestElement element;
  element.offset() = V(-0.5f, -0.5f, 0.0f);
  element.translation() = V(10, 20, 0);
  element.rotation() = V(0, 0, XM_PI);
  const XMVECTOR centre = XMVector3TransformCoord(XMVectorSet(0.5f, 0.5f, 0, 1), element.WorldMatrix(true));
  EXPECT_NEAR(centre.f[0], 10.0f, 1e-4f);
  EXPECT_NEAR(centre.f[1], 20.0f, 1e-4f);
  const XMVECTOR corner = XMVector3TransformCoord(XMVectorSet(0, 0, 0, 1), element.WorldMatrix(true));
  EXPECT_NEAR(corner.f[0], 10.5f, 1e-4f);
  EXPECT_NEAR(corner.f[1], 20.5f, 1e-4f);
}

TEST_F(ElementTest, AncestorsAddScaleRotationAndTranslationButNotOffsetOrSize) {
  for (const bool positive_y : {true, false}) {
    const float s = positive_y ? 1.0f : -1.0f;
    TestElement root;
    TestElement parent;
    TestElement child;
    parent.SetParent(&root);
    child.SetParent(&parent);
    root.translation() = V(10, 20, 30);
    root.rotation() = V(0, 0, 0.5f);
    root.scale() = V(2, 2, 2);
    root.offset() = V(-7, -7, -7);
    root.size() = V(9, 9, 9);
    parent.translation() = V(1, 2, 3);
    parent.rotation() = V(0.25f, 0, 0);
    parent.scale() = V(3, 1, 1);
    parent.offset() = V(-5, -5, -5);
    parent.size() = V(4, 4, 4);
    child.translation() = V(0.5f, 0.5f, 0);

    const XMMATRIX child_own = T(child.translation(), s);
    // A child of the root uses the root's S x R x T only.
    TestElement lone;
    lone.translation() = parent.translation();
    lone.rotation() = parent.rotation();
    lone.scale() = parent.scale();
    lone.offset() = parent.offset();
    lone.size() = parent.size();
    ExpectMatrixNear(parent.WorldMatrix(positive_y),
                     lone.WorldMatrix(positive_y) * S(root.scale()) * R(root.rotation()) * T(root.translation(), s),
                     "child of the root");
    // A grandchild: the parent's scale, rotation and translation apart, then the root's.
    const XMMATRIX inherited = S(parent.scale()) * R(parent.rotation()) * T(parent.translation(), s) *
                               S(root.scale()) * R(root.rotation()) * T(root.translation(), s);
    ExpectMatrixNear(child.WorldMatrix(positive_y), child_own * inherited, "grandchild");
  }
}

TEST_F(ElementTest, DeeperAncestorsSumTheirTranslations) {
  TestElement a, b, c, d;
  b.SetParent(&a);
  c.SetParent(&b);
  d.SetParent(&c);
  a.translation() = V(100, 0, 0);
  b.translation() = V(0, 10, 0);
  b.scale() = V(2, 2, 2);
  c.translation() = V(0, 0, 1);
  c.scale() = V(3, 3, 3);
  const XMMATRIX want = S(c.scale()) * S(b.scale()) * XMMatrixTranslation(0, 10, 1) * T(a.translation(), 1.0f);
  ExpectMatrixNear(d.WorldMatrix(true), want, "great-grandchild");
}

TEST_F(ElementTest, WorldMatrixFollowsTheInvertYSetting) {
  bool& invert_y = D3D11RenderSettings::Instance()->invert_y();
  const bool saved = invert_y;
  TestElement element;
  element.translation() = V(0, 1, 0);
  invert_y = false;
  EXPECT_FLOAT_EQ(element.world_matrix()(3, 1), -1.0f);
  invert_y = true;
  EXPECT_FLOAT_EQ(element.world_matrix()(3, 1), 1.0f);
  invert_y = saved;
}

TEST_F(ElementTest, BillboardWithoutACameraIsNotTurnedAndSaysSoOnce) {
  TestElement element;
  element.set_billboarding(true);
  element.rotation() = V(0, 0, 1.0f);
  testing::internal::CaptureStdout();
  const XMMATRIX first = element.WorldMatrix(true);
  const XMMATRIX second = element.WorldMatrix(true);
  const std::string logged = testing::internal::GetCapturedStdout();
  ExpectMatrixNear(first, R(element.rotation()), "no turn");
  ExpectMatrixNear(second, first, "again");
  const std::string warning = "A billboarding element has no camera";
  ASSERT_NE(logged.find(warning), std::string::npos) << logged;
  EXPECT_EQ(logged.find(warning, logged.find(warning) + 1), std::string::npos) << logged;
}

TEST_F(ElementTest, AlphaAndBlendReachEveryDescendantUntilOneSetsItsOwn) {
  TestElement parent, child, grandchild, sibling;
  child.SetParent(&parent);
  grandchild.SetParent(&child);
  sibling.SetParent(&parent);
  parent.SetAlpha(0.5f);
  parent.SetBlend(1.0f, 0.5f, 0.25f);
  for (TestElement* e : {&parent, &child, &grandchild, &sibling}) {
    EXPECT_FLOAT_EQ(e->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(e->blend().y, 0.5f);
    EXPECT_FLOAT_EQ(e->blend().z, 0.25f);
  }
  child.SetAlpha(1.0f);
  EXPECT_FLOAT_EQ(parent.alpha(), 0.5f);
  EXPECT_FLOAT_EQ(sibling.alpha(), 0.5f);
  EXPECT_FLOAT_EQ(child.alpha(), 1.0f);
  EXPECT_FLOAT_EQ(grandchild.alpha(), 1.0f);
  // Setting the alpha does not hand the blend down again, and the reverse.
  grandchild.SetBlend(0, 0, 1);
  child.SetAlpha(0.75f);
  EXPECT_FLOAT_EQ(grandchild.blend().z, 1.0f);
  EXPECT_FLOAT_EQ(grandchild.blend().x, 0.0f);
}

TEST_F(ElementTest, DestroyedParentsAndChildrenLeaveNoLinks) {
  auto parent = std::make_unique<TestElement>();
  TestElement child;
  auto grandchild = std::make_unique<TestElement>();
  child.SetParent(parent.get());
  grandchild->SetParent(&child);
  ASSERT_EQ(parent->children(), std::vector<D3D11RenderElement*>{&child});
  grandchild.reset();
  EXPECT_TRUE(child.children().empty());
  parent.reset();
  EXPECT_EQ(child.parent(), nullptr);
  // Without its parent the child is placed by itself.
  child.translation() = V(4, 5, 6);
  ExpectMatrixNear(child.WorldMatrix(true), XMMatrixTranslation(4, 5, 6), "orphan");
}

TEST_F(ElementTest, AnAnimationDrivesOneElement) {
  TestAnimation first, second;
  auto a = std::make_unique<TestElement>();
  TestElement b;
  a->SetAnimation(&first);
  EXPECT_EQ(first.target, a.get());
  // Attached elsewhere, the animation leaves the element that held it.
  b.SetAnimation(&first);
  EXPECT_EQ(first.target, &b);
  EXPECT_EQ(a->animation(), nullptr);
  // A second animation replaces the first, which no longer drives the element.
  b.SetAnimation(&second);
  EXPECT_EQ(first.target, nullptr);
  EXPECT_EQ(second.target, &b);
  // An element that goes tells its animation.
  a->SetAnimation(&first);
  a.reset();
  EXPECT_EQ(first.target, nullptr);
  // The animation detaching itself only clears the element's field.
  b.SetAnimation(nullptr);
  EXPECT_EQ(b.animation(), nullptr);
  EXPECT_EQ(second.target, &b);
}

TEST_F(ElementTest, AnimationCoordinatesNeedAFrameAndATexture) {
  TestElement element;
  const AnimFrame frame{16, 8, 32, 64, 0.0f};
  element.SetAnimationCoords(&frame, nullptr);
  element.SetAnimationCoords(nullptr, nullptr);
  EXPECT_FLOAT_EQ(element.animation_coords().x, 0.0f);
  EXPECT_FLOAT_EQ(element.animation_coords().z, 1.0f);
}

TEST_F(ElementTest, WithoutGeometryThereAreNoBoundsAndNoHits) {
  TestElement element;
  BoundingBox bounds;
  EXPECT_FALSE(element.WorldBounds(bounds));
  float distance = 5.0f;
  EXPECT_FALSE(element.RayIntersection(XMFLOAT3(0, 0, -1), XMFLOAT3(0, 0, 1), distance));
  EXPECT_EQ(distance, 0.0f);
}

TEST_F(ElementTest, NewElementDefaults) {
  TestElement element;
  ExpectMatrixNear(element.WorldMatrix(false), XMMatrixIdentity(), "identity");
  EXPECT_EQ(element.technique(), "Default");
  EXPECT_FLOAT_EQ(element.alpha(), 1.0f);
  EXPECT_FLOAT_EQ(element.blend().x, 1.0f);
  EXPECT_FLOAT_EQ(element.animation_coords().w, 1.0f);
  EXPECT_FALSE(element.spawned());
  EXPECT_EQ(element.text_element(), nullptr);
}

}  // namespace
}  // namespace moxtrell
