// The command-line scanner and console-variable values.
#include <gtest/gtest.h>

#include <vector>

#include "app/CVar.h"
#include "core/AllocatedMemory.h"

namespace moxtrell {
namespace {

// One variable a command line should yield: text is compared for the boolean and string kinds,
// number only for the number kind.
struct Expected {
  std::string name;
  int type;  // 0 boolean, 1 number, 2 string
  std::string text;
  double number;
};

// Booleans print as true or false so one text field checks both kinds; a number gives an empty
// string, which is never compared because number cases go through EXPECT_DOUBLE_EQ instead.
std::string ValueText(CVar::Value* value) {
  if (value->IsString()) return value->As<CVar::String>()->value_;
  if (value->IsBoolean()) return value->As<CVar::Boolean>()->value_ ? "true" : "false";
  return "";
}

TEST(CVar, CommandLineBecomesVariables) {
  struct Case {
    std::vector<std::string> argv;
    std::vector<Expected> expected;
    std::vector<std::string> absent;
  };
  // Traced from the expectations: "-a -b 1" gives a the string "-b", and the leftover "1" has no
  // name, so neither b nor 1 exists; "--x" strips one hyphen, naming the variable "-x"; "x-y 1"
  // yields y; a repeated "-a" keeps its last value; "1.5e2" becomes 150 while "12abc", "1e" and
  // "TRUE" stay strings; an empty value is skipped, so "-a" takes "b"; src_directory is the
  // program path's folder, or "." without one.
  const std::vector<Case> cases = {
      {{"game/moxtrell", "-reload", "true", "-width", "800", "-name", "demo"},
       {{"reload", 0, "true", 0}, {"width", 1, "", 800}, {"name", 2, "demo", 0},
        {"src_directory", 2, "game", 0}},
       {}},
      {{"moxtrell", "-a", "-b", "1"}, {{"a", 2, "-b", 0}, {"src_directory", 2, ".", 0}}, {"b", "1"}},
      {{"/opt/g/moxtrell", "--x", "1"}, {{"-x", 1, "", 1}, {"src_directory", 2, "/opt/g", 0}}, {}},
      {{"m", "x-y", "1"}, {{"y", 1, "", 1}}, {"x"}},
      {{"m", "-a", "1", "-a", "2"}, {{"a", 1, "", 2}}, {}},
      {{"m", "-n", "1.5e2", "-s", "12abc", "-e", "1e", "-b", "TRUE", "-f", "false", "-d", "-.5"},
       {{"n", 1, "", 150}, {"s", 2, "12abc", 0}, {"e", 2, "1e", 0}, {"b", 2, "TRUE", 0},
        {"f", 0, "false", 0}, {"d", 1, "", -0.5}},
       {}},
      // Each argument as the shell gave it: a space inside one is part of the value.
      {{"m", "-title", "two words"}, {{"title", 2, "two words", 0}}, {"words"}},
      {{"/opt/my games/m", "-src_directory", "/home/a/my game", "-greeting", "hello world", "-reload", "true"},
       {{"src_directory", 2, "/home/a/my game", 0}, {"greeting", 2, "hello world", 0}, {"reload", 0, "true", 0}},
       {"game", "world"}},
      {{"/opt/my games/m"}, {{"src_directory", 2, "/opt/my games", 0}}, {}},
      {{"m", "-a", "x -b 1"}, {{"a", 2, "x -b 1", 0}}, {"b"}},
      {{"m", "-a", "", "b"}, {{"a", 2, "b", 0}}, {}},
      {{"m", "-src_directory", "D:/other"}, {{"src_directory", 2, "D:/other", 0}}, {}},
      // A trailing name or hyphen without a value is ignored, never read past.
      {{"m", "-w", "3", "-reload"}, {{"w", 1, "", 3}}, {"reload"}},
      {{"m", "-"}, {{"src_directory", 2, ".", 0}}, {""}},
  };
  for (const Case& c : cases) {
    CVar cvar;
    std::vector<char*> argv;
    // The arguments are copied so data() gives writable char pointers, as main's argv would;
    // storage lives through the parse and the checks below.
    std::vector<std::string> storage = c.argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    cvar.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    const std::string label = ::testing::PrintToString(c.argv);
    for (const Expected& e : c.expected) {
      bool found = false;
      // ASSERT ends the whole test on a missing name, so a null value is never dereferenced.
      CVar::Value* value = cvar.Get(e.name, found);
      ASSERT_TRUE(found) << label << " " << e.name;
      EXPECT_EQ(value->type(), e.type) << label << " " << e.name;
      if (e.type == 1) {
        EXPECT_DOUBLE_EQ(value->As<CVar::Number>()->value_, e.number) << label;
      } else {
        EXPECT_EQ(ValueText(value), e.text) << label << " " << e.name;
      }
    }
    // Names that must not appear, such as a value read as a name or the empty name a lone hyphen
    // would give.
    for (const std::string& name : c.absent) {
      EXPECT_FALSE(cvar.Exists(name)) << label << " " << name;
    }
  }
}

TEST(CVar, RegisterReplacesAnyKind) {
  CVar cvar;
  cvar.Register("v", AllocatedMemory::Construct<CVar::Number>(1.0));
  cvar.Register("v", AllocatedMemory::Construct<CVar::String>("text"));
  // The first Get leaves found true, so EXPECT_FALSE below shows that a lookup of a missing name
  // resets it as well as returning null.
  bool found = false;
  EXPECT_TRUE(cvar.Get("v", found)->IsString());
  EXPECT_EQ(cvar.Get("missing", found), nullptr);
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace moxtrell
