// References to content items: empty once the item is invalid or gone, for good, even when
// another item comes to live at the same address.
#include <gtest/gtest.h>

#include <new>

#include "content/ContentRef.h"

namespace moxtrell {
namespace {

// An item that enters and leaves the registry as the renderer's content classes do.
class LivingItem : public Content {
 public:
  LivingItem() : Content(ContentTypes::Texture) {
    ContentLife::Born(this);
    Validate();
  }
  ~LivingItem() override { ContentLife::Died(this); }
};

TEST(ContentRef, AnItemMadeWhereADeletedOneLivedIsNotTheOneHeld) {
  // One place for both items, as an allocator that reuses the freed block gives.
  alignas(LivingItem) unsigned char place[sizeof(LivingItem)];
  LivingItem* first = new (place) LivingItem();
  ContentRef<LivingItem> held(first);
  ContentRef<LivingItem> idle(first);
  ASSERT_EQ(held.get(), first);
  const std::uint64_t serial = ContentLife::Serial(first);
  first->~LivingItem();
  LivingItem* second = new (place) LivingItem();
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_NE(ContentLife::Serial(second), serial);
  // Both references see a death since they last looked, whether they looked in between or not.
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(idle.get(), nullptr);
  EXPECT_TRUE(idle.empty());
  // A reference taken now holds the new item.
  ContentRef<LivingItem> fresh(second);
  EXPECT_EQ(fresh.get(), second);
  second->~LivingItem();
  EXPECT_EQ(fresh.get(), nullptr);
}

TEST(ContentRef, AnUnloadedItemStaysGoneWhenMadeValidAgain) {
  LivingItem item;
  ContentRef<LivingItem> held(&item);
  item.Invalidate();
  EXPECT_EQ(held.get(), nullptr);
  item.Validate();
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_TRUE(held.empty());
  held.reset(&item);
  EXPECT_EQ(held.get(), &item);
}

TEST(ContentRef, AnItemOutsideTheRegistryIsNeverHeld) {
  // Made without entering the registry, as a content class that never does would be.
  class Unregistered : public Content {
   public:
    Unregistered() : Content(ContentTypes::Texture) { Validate(); }
  } item;
  ContentRef<Content> held(&item);
  EXPECT_TRUE(held.empty());
  EXPECT_EQ(held.get(), nullptr);
  ContentRef<Content> none(nullptr);
  EXPECT_EQ(none.get(), nullptr);
}

}  // namespace
}  // namespace moxtrell
