// Naming the declaration of a top-level name a script declares again: V8's message, and the line.
#include <gtest/gtest.h>

#include <string>

#include "js/Redeclaration.h"

namespace moxtrell {
namespace {

TEST(Redeclaration, ReadsTheNameOnlyFromV8sRefusal) {
  EXPECT_EQ(RedeclaredName("Uncaught SyntaxError: Identifier 'boost' has already been declared"), "boost");
  EXPECT_EQ(RedeclaredName("SyntaxError: Identifier '$cache_2' has already been declared"), "$cache_2");
  EXPECT_EQ(RedeclaredName("Uncaught SyntaxError: Unexpected token ';'"), "");
  EXPECT_EQ(RedeclaredName("Uncaught TypeError: Identifier 'x' has already been declared"), "");
}

TEST(Redeclaration, FindsTheLineAndColumnThatDeclareTheName) {
  const struct {
    std::string source;
    std::string name;
    int line;
    int column;
  } cases[] = {
      {"var speed = 1;\nlet boost = 2;\n", "boost", 2, 4},
      {"const boost = 2;", "boost", 1, 6},
      {"class Ship {}\n", "Ship", 1, 6},
      {"var a = 1;\r\nvar boost = 3;\r\n", "boost", 2, 4},
      {"function boost() {}\n", "boost", 1, 9},
      {"let {x, boost} = pos;\n", "boost", 1, 8},
      {"let [boost] = list;\n", "boost", 1, 5},
      {"let $b = 1;\n", "$b", 1, 4},
      // Not the name itself, nor a comment, nor a property.
      {"let boosted = 1;\nlet boost = 1;\n", "boost", 2, 4},
      {"// let boost = 1\nlet boost = 2;\n", "boost", 2, 4},
      {"a.let boost;\nlet boost = 2;\n", "boost", 2, 4},
      // One at the start of a line before one inside a block.
      {"function f() {\n  let boost = 1;\n}\nlet boost = 2;\n", "boost", 4, 4},
      {"if (a) {\n  let boost = 1;\n}\n", "boost", 2, 6},
      {"boost = 2;\n", "boost", 0, 0},
  };
  for (const auto& c : cases) {
    const SourcePlace place = FindDeclaration(c.source, c.name);
    EXPECT_EQ(place.line, c.line) << c.source;
    EXPECT_EQ(place.column, c.column) << c.source;
  }
}

}  // namespace
}  // namespace moxtrell
