// The counting allocator, the shared pointer and the fatal assertion.
#include <gtest/gtest.h>

#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "core/SharedPtr.h"
#include "support/ChildProcess.h"

namespace moxtrell {
namespace {

using testing::RunInChild;

// Polymorphic first base; in Derived it is the subobject that Destruct<Base> is given.
struct Base {
  virtual ~Base() = default;
  int base_value = 0;
};

// Second polymorphic base; a Derived pointer converted to Other* points past the Base part.
struct Other {
  virtual ~Other() = default;
  double other_value = 0;
};

// Two bases, so the JSObject-like part sits at a different address than the object.
struct Derived : Base, Other {
  explicit Derived(int* destroyed) : destroyed_(destroyed) {}
  ~Derived() override { ++*destroyed_; }
  // 200 bytes of payload keep sizeof(Derived) well above either base's size, so the allocated
  // count shows which size was taken off.
  char payload[200] = {};
  int* destroyed_;
};

// Every fatal assertion's output starts with this banner, and the tests compare it exactly.
const std::string kBanner = "!!! \n\nMoxtrell assertion!\n----------------------\n";

// The allocator is a process-wide instance, so the test checks changes against counts read at its
// start, not absolute values.
TEST(AllocatedMemory, DestructThroughAnyBaseTakesOffTheObjectsOwnSize) {
  AllocatedMemory& memory = AllocatedMemory::Instance();
  const uint32_t allocations = memory.allocations();
  const size_t allocated = memory.allocated();
  int destroyed = 0;
  Derived* first = AllocatedMemory::Construct<Derived>(&destroyed);
  Derived* second = AllocatedMemory::Construct<Derived>(&destroyed);
  EXPECT_EQ(memory.allocations(), allocations + 2);
  EXPECT_EQ(memory.allocated(), allocated + 2 * sizeof(Derived));
  AllocatedMemory::Destruct<Base>(first);
  // The pointer given here is the Other subobject, not the start of the object, yet the counts
  // must return to exactly where they began.
  AllocatedMemory::Destruct<Other>(second);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(memory.allocations(), allocations);
  EXPECT_EQ(memory.allocated(), allocated);
}

TEST(SharedPtr, CopiesShareOneObjectDestroyedOnceByTheLastOwner) {
  int destroyed = 0;
  {
    SharedPtr<Base> owner(AllocatedMemory::Construct<Derived>(&destroyed));
    {
      SharedPtr<Base> copy = owner;
      EXPECT_EQ(owner.use_count(), 2);
      // Self-assignment must not release the object, or copy and owner would be left dangling.
      copy = copy;  // self-assignment keeps the object
      EXPECT_EQ(copy.get(), owner.get());
    }
    EXPECT_EQ(destroyed, 0);
    // Moving hands over ownership without adding a count, so the object survives until moved
    // leaves scope.
    SharedPtr<Base> moved = std::move(owner);
    EXPECT_TRUE(owner.empty());
    EXPECT_EQ(moved.use_count(), 1);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

// Each body ends the process through the assertion, so it runs in a child process and only its
// exit status and output are checked.
TEST(SharedPtr, NullAccessIsFatalWithItsContext) {
  struct Case {
    const char* context;
    std::function<void()> body;
  };
  const Case cases[] = {
      {"SharedPtr::SharedPtr(T*):182", [] { SharedPtr<int> p(static_cast<int*>(nullptr)); }},
      {"SharedPtr::get:311", [] { SharedPtr<int>().get(); }},
      {"SharedPtr::operator->:215", [] { SharedPtr<Base>().operator->(); }},
      {"SharedPtr::get:311", [] {
         SharedPtr<int> a(AllocatedMemory::Construct<int>(1));
         SharedPtr<int> b = std::move(a);
         // A moved-from pointer is empty, so get is as fatal as on a default-made one.
         a.get();
       }},
  };
  for (const Case& c : cases) {
    const auto result = RunInChild(c.body);
    EXPECT_NE(result.exit_status, 0) << c.context;
    EXPECT_EQ(result.output, kBanner + "Attempt to get a null pointer!\n\n" + c.context + "\n")
        << c.context;
  }
}

TEST(AllocatedMemory, LeakAtExitIsFatalAndNothingFollowsIt) {
  const auto leaked = RunInChild([] {
    AllocatedMemory::Instance();
    AllocatedMemory::Construct<std::array<char, 200>>();
    // 200 + 224 gives the 424 bytes in the expected message, and the two constructions give
    // allocations: 2.
    AllocatedMemory::Construct<std::array<char, 224>>();
  });
  EXPECT_NE(leaked.exit_status, 0);
  EXPECT_NE(leaked.output.find("$ Checking for leaks\n" + kBanner +
                               "Detected a memory leak on the heap, allocations: 2, allocated: "
                               "424 bytes\n\nAllocatedMemory::CheckForLeaks:51\n"),
            std::string::npos)
      << leaked.output;
  // The leak assertion stops the process before the shutdown message.
  EXPECT_EQ(leaked.output.find("Shutdown succesful"), std::string::npos);

  const auto clean = RunInChild([] {
    AllocatedMemory::Instance();
    // Each construction is matched by a destruction, so the counts are back to zero at exit.
    AllocatedMemory::Destruct(AllocatedMemory::Construct<int>(5));
  });
  EXPECT_EQ(clean.exit_status, 0);
  EXPECT_NE(clean.output.find("$ Checking for leaks\n> No memory leaks detected\n> Shutdown "
                              "succesful\n"),
            std::string::npos)
      << clean.output;
}

TEST(Log, WritesMessagesUnformattedAndAssertStopsAtOnce) {
  const auto result = RunInChild([] {
    // Format markers print literally, since messages are written unformatted.
    Log(LogSeverity::Info, "100% %s %d");
    Log(LogSeverity::Debug, "d");
    Log(LogSeverity::Warning, "w");
    Log(LogSeverity::Success, "s");
    Log(LogSeverity::Error, "e");
    // A severity value outside the enumerators gets the prefix "unknown ".
    Log(static_cast<LogSeverity>(9), "x");
    Assert("broken", "Test::Case", 7);
    // Assert has already stopped the process, so this never prints.
    Log(LogSeverity::Info, "never");
  });
  EXPECT_NE(result.exit_status, 0);
  EXPECT_EQ(result.output, "$ 100% %s %d\n# d\n? w\n> s\n! e\nunknown x\n" + kBanner +
                               "broken\n\nTest::Case:7\n");
}

}  // namespace
}  // namespace moxtrell
