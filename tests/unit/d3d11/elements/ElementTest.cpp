// The element base without a renderer: the world matrix as scale, offset, rotation and
// translation with the ancestors after it, alpha and blend handed down, the links to parents,
// children and animations, and the refusals of an element without geometry or camera.
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/AllocatedMemory.h"
#include "d3d11/D3D11RenderElement.h"
#include "d3d11/resources/D3D11RenderSettings.h"

namespace moxtrell {
namespace {

using namespace math;

class TestElement : public D3D11RenderElement {
 public:
  ~TestElement() = default;
  D3D11VertexBuffer* vertex_buffer() override { return nullptr; }
};

// The element's own part of its world matrix: that of a lone copy of its own fields.
XMMATRIX OwnMatrix(const D3D11RenderElement& element, const bool& positive_y) {
  TestElement lone;
  lone.translation() = element.translation();
  lone.rotation() = element.rotation();
  lone.scale() = element.scale();
  lone.offset() = element.offset();
  lone.size() = element.size();
  return lone.WorldMatrix(positive_y);
}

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
    ExpectMatrixNear(parent.WorldMatrix(positive_y),
                     OwnMatrix(parent, positive_y) * S(root.scale()) * R(root.rotation()) * T(root.translation(), s),
                     "child of the root");
    // A grandchild: the parent's scale, rotation and translation apart, then the root's.
    const XMMATRIX inherited = S(parent.scale()) * R(parent.rotation()) * T(parent.translation(), s) *
                               S(root.scale()) * R(root.rotation()) * T(root.translation(), s);
    ExpectMatrixNear(child.WorldMatrix(positive_y), child_own * inherited, "grandchild");
  }
}

TEST_F(ElementTest, EachAncestorPlacesWhatHangsFromIt) {
  TestElement a, b, c, d;
  b.SetParent(&a);
  c.SetParent(&b);
  d.SetParent(&c);
  a.translation() = V(100, 0, 0);
  b.translation() = V(0, 10, 0);
  b.scale() = V(2, 2, 2);
  c.translation() = V(0, 0, 1);
  c.scale() = V(3, 3, 3);
  // c's translation is scaled by b: d's origin lies at z 2, not 1.
  const XMMATRIX want = S(c.scale()) * XMMatrixTranslation(0, 0, 1) * S(b.scale()) * XMMatrixTranslation(0, 10, 0) *
                        T(a.translation(), 1.0f);
  ExpectMatrixNear(d.WorldMatrix(true), want, "great-grandchild");
  // A middle ancestor's translation turns with the ancestors above it: under an arm turned a
  // quarter turn about z, the forearm 4 along the arm and the hand 4 along the forearm lie 4 and
  // 8 along the turned axis.
  TestElement body, arm, forearm, hand;
  arm.SetParent(&body);
  forearm.SetParent(&arm);
  hand.SetParent(&forearm);
  arm.rotation() = V(0, 0, XM_PIDIV2);
  forearm.translation() = V(4, 0, 0);
  hand.translation() = V(4, 0, 0);
  XMFLOAT3 at;
  XMStoreFloat3(&at, XMVector3TransformCoord(XMVectorZero(), hand.WorldMatrix(true)));
  XMFLOAT3 axis;
  XMStoreFloat3(&axis, XMVector3TransformNormal(XMVectorSet(8, 0, 0, 0), R(arm.rotation())));
  EXPECT_NEAR(at.x, axis.x, 1e-5f);
  EXPECT_NEAR(at.y, axis.y, 1e-5f);
}

// The world matrix walked the plain way, every ancestor on every call: the element's own part
// (from a lone copy of its own fields), then each ancestor's S x R x T in turn, the parent
// first, multiplied from the topmost ancestor down as the kept ancestry is.
XMMATRIX Walked(const D3D11RenderElement& element, const bool& positive_y) {
  const float s = positive_y ? 1.0f : -1.0f;
  const XMMATRIX own = OwnMatrix(element, positive_y);
  std::vector<const D3D11RenderElement*> ancestors;
  for (const D3D11RenderElement* a = element.parent(); a != nullptr; a = a->parent()) {
    ancestors.push_back(a);
  }
  if (ancestors.empty()) {
    return own;
  }
  XMMATRIX inherited = XMMatrixIdentity();
  for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a) {
    inherited = S((*a)->scale()) * R((*a)->rotation()) * T((*a)->translation(), s) * inherited;
  }
  return own * inherited;
}

// Deep chains round in another order than the walk: the rows of scale and rotation within 1e-5 of
// their largest entry, the translation within 1e-5 of the total size of the translations that
// add up to it (they may nearly cancel).
void ExpectMatrixClose(const XMMATRIX& got, const XMMATRIX& want, const std::string& label, float translations = 1.0f) {
  for (int row = 0; row < 4; ++row) {
    float size = 1.0f;
    for (int column = 0; column < 4; ++column) {
      size = std::max(size, std::fabs(want(row, column)));
    }
    if (row == 3) {
      size = std::max(size, translations);
    }
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(got(row, column), want(row, column), 1e-5f * size)
          << label << " at (" << row << ", " << column << ")";
    }
  }
}

bool SameMatrix(const XMMATRIX& a, const XMMATRIX& b) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      if (a(row, column) != b(row, column)) {
        return false;
      }
    }
  }
  return true;
}

void ExpectMatrixEqual(const XMMATRIX& got, const XMMATRIX& want, const std::string& label) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(got(row, column), want(row, column)) << label << " at (" << row << ", " << column << ")";
    }
  }
}

// Elements made in order, each one's parent an earlier one or none, and then moved at random.
struct RandomTree {
  std::deque<TestElement> elements;
  std::mt19937 random;

  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
  XMFLOAT4 Point(float low, float high) { return V(Uniform(low, high), Uniform(low, high), Uniform(low, high)); }
  size_t Index(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); }

  void Place(TestElement& e) {
    e.translation() = Point(-10.0f, 10.0f);
    e.rotation() = Point(-3.2f, 3.2f);
    e.scale() = Point(0.8f, 1.25f);
    e.offset() = Point(-1.0f, 0.0f);
    e.size() = Point(0.5f, 4.0f);
  }

  // branch: the chance that an element hangs from a random earlier one rather than the last.
  RandomTree(unsigned seed, size_t count, float branch) : random(seed) {
    for (size_t i = 0; i < count; ++i) {
      TestElement& e = elements.emplace_back();
      Place(e);
      if (i > 0) {
        e.SetParent(&elements[Uniform(0.0f, 1.0f) < branch ? Index(i) : i - 1]);
      }
    }
  }

  void ExpectAsWalked(const std::string& label) {
    for (const bool positive_y : {true, false}) {
      for (size_t i = 0; i < elements.size(); ++i) {
        float translations = 0.0f;
        for (const D3D11RenderElement* e = &elements[i]; e != nullptr; e = e->parent()) {
          translations += std::fabs(e->translation().x) + std::fabs(e->translation().y) +
                          std::fabs(e->translation().z);
        }
        ExpectMatrixClose(elements[i].WorldMatrix(positive_y), Walked(elements[i], positive_y),
                          label + " element " + std::to_string(i) + (positive_y ? " +y" : " -y"), translations);
      }
    }
  }
};

TEST_F(ElementTest, KeptAncestryGivesTheWalkedMatrixThroughEveryMove) {
  struct Case {
    const char* label;
    unsigned seed;
    size_t count;
    float branch;
  };
  const Case cases[] = {
      {"one parent", 1, 2, 0.0f},
      {"three deep", 2, 4, 0.0f},
      {"chain of 12", 3, 12, 0.0f},
      {"chain of 60", 4, 60, 0.0f},
      {"bushy tree", 5, 40, 0.7f},
      {"chains branching now and then", 6, 80, 0.1f},
  };
  for (const Case& c : cases) {
    RandomTree tree(c.seed, c.count, c.branch);
    tree.ExpectAsWalked(std::string(c.label) + ", as made");
    // Each move is read back at once, so an ancestry kept from before it would show.
    for (int move = 0; move < 12; ++move) {
      TestElement& e = tree.elements[tree.Index(tree.elements.size())];
      switch (move % 4) {
        case 0:
          e.translation() = tree.Point(-10.0f, 10.0f);
          break;
        case 1:
          e.rotation().z += tree.Uniform(-1.0f, 1.0f);
          break;
        case 2:
          e.scale() = tree.Point(0.8f, 1.25f);
          break;
        default:
          e.Translate(1.0f, -2.0f, 0.5f);
          break;
      }
      tree.ExpectAsWalked(std::string(c.label) + ", move " + std::to_string(move));
    }
  }
}

// With whole translations, scales that are powers of two and rotations on one ancestor below the
// topmost and on the topmost, nothing is rounded: the kept matrix is the walked one to the bit.
TEST_F(ElementTest, KeptAncestryIsTheWalkedMatrixToTheBitWhenNothingRounds) {
  for (const bool positive_y : {true, false}) {
    std::deque<TestElement> chain(30);
    for (size_t i = 0; i < chain.size(); ++i) {
      chain[i].translation() = V(static_cast<float>(i % 7) - 3.0f, 2.0f, static_cast<float>(i % 3));
      chain[i].scale() = i % 5 == 0 ? V(2, 0.5f, 1) : V(1, 1, 1);
      chain[i].size() = V(16, 8, 1);
      chain[i].offset() = V(-0.5f, -0.5f, 0);
      if (i > 0) {
        chain[i].SetParent(&chain[i - 1]);
      }
    }
    chain[0].rotation() = V(0, 0, 0.3f);
    chain[12].rotation() = V(0.2f, 0, 1.1f);
    for (size_t i = 0; i < chain.size(); ++i) {
      ExpectMatrixEqual(chain[i].WorldMatrix(positive_y), Walked(chain[i], positive_y),
                        "element " + std::to_string(i));
    }
  }
}

// Read a child, change what it inherits, read it again: the second read shows the change.
TEST_F(ElementTest, AChildReadAfterItsAncestorsChangeSeesTheChange) {
  struct Case {
    const char* label;
    std::function<void(std::deque<TestElement>&, TestElement&)> change;
  };
  const Case cases[] = {
      {"parent's translation", [](auto& chain, auto&) { chain[2].translation().x += 5.0f; }},
      {"topmost's translation", [](auto& chain, auto&) { chain[0].translation() = V(-4, 1, 2); }},
      {"parent translated", [](auto& chain, auto&) { chain[2].Translate(0, 3, 0); }},
      {"grandparent's rotation", [](auto& chain, auto&) { chain[1].rotation() = V(0, 0, 1); }},
      {"topmost's scale", [](auto& chain, auto&) { chain[0].scale() = V(2, 3, 1); }},
      {"parent's scale", [](auto& chain, auto&) { chain[2].scale().y = 4; }},
      {"the topmost hung under another element", [](auto& chain, auto& other) { chain[0].SetParent(&other); }},
  };
  for (const Case& c : cases) {
    TestElement other;
    other.translation() = V(100, 200, 0);
    other.rotation() = V(0, 0, 0.5f);
    std::deque<TestElement> chain(4);
    for (size_t i = 0; i < chain.size(); ++i) {
      chain[i].translation() = V(1, 1, 0);
      if (i > 0) {
        chain[i].SetParent(&chain[i - 1]);
      }
    }
    const XMMATRIX before = chain[3].WorldMatrix(true);
    ExpectMatrixClose(before, Walked(chain[3], true), std::string(c.label) + ", before");
    c.change(chain, other);
    const XMMATRIX after = chain[3].WorldMatrix(true);
    ExpectMatrixClose(after, Walked(chain[3], true), std::string(c.label) + ", after");
    EXPECT_FALSE(SameMatrix(after, before)) << c.label;
  }
  // A middle element that goes: its child now hangs from nothing and is placed by itself.
  TestElement top;
  auto middle = std::make_unique<TestElement>();
  TestElement leaf;
  middle->SetParent(&top);
  leaf.SetParent(middle.get());
  top.translation() = V(10, 0, 0);
  leaf.translation() = V(1, 2, 3);
  ExpectMatrixClose(leaf.WorldMatrix(true), XMMatrixTranslation(11, 2, 3), "under the middle element");
  middle.reset();
  ExpectMatrixEqual(leaf.WorldMatrix(true), XMMatrixTranslation(1, 2, 3), "once the middle element went");
}

// Far deeper than the stack would allow a walk by recursion.
TEST_F(ElementTest, AHundredThousandDeepChainIsWorkedOut) {
  const size_t depth = 100000;
  std::deque<TestElement> chain(depth);
  for (size_t i = 0; i < depth; ++i) {
    chain[i].translation() = V(1, 0, 0);
    if (i > 0) {
      chain[i].SetParent(&chain[i - 1]);
    }
  }
  EXPECT_EQ(chain.back().WorldMatrix(true)(3, 0), static_cast<float>(depth));
  EXPECT_EQ(chain[depth / 2].WorldMatrix(true)(3, 0), static_cast<float>(depth / 2 + 1));
  chain.front().Translate(5, 0, 0);
  EXPECT_EQ(chain.back().WorldMatrix(true)(3, 0), static_cast<float>(depth + 5));
  EXPECT_EQ(chain[depth / 2].WorldMatrix(true)(3, 0), static_cast<float>(depth / 2 + 6));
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

TEST_F(ElementTest, BillboardNeverDrawnIsNotTurnedAndSaysSoOnce) {
  TestElement element;
  element.set_billboarding(true);
  element.rotation() = V(0, 0, 1.0f);
  testing::internal::CaptureStdout();
  const XMMATRIX first = element.WorldMatrix(true);
  const XMMATRIX second = element.WorldMatrix(true);
  const std::string logged = testing::internal::GetCapturedStdout();
  ExpectMatrixNear(first, R(element.rotation()), "no turn");
  ExpectMatrixNear(second, first, "again");
  const std::string warning = "A billboarding element that has not been drawn yet has no camera to face";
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
