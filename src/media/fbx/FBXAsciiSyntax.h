// The ASCII form of FBX files: scopes checked for nesting and closing, arrays' declared sizes
// against the values they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/fbx/FBXSyntax.h"

namespace moxtrell {

enum class FbxTokenKind { Name, Value, Comma, Open, Close, End };

// One token of the text: a name (with its ':' after it), a value (a word, a number or a text in
// quotes), or one of ", { }".
struct FbxToken {
  FbxTokenKind kind = FbxTokenKind::End;
  std::uint64_t begin = 0;  // a name without its ':'
  std::uint64_t end = 0;
};

// A node is an element "Name: values" with an optional scope "{ ... }" of elements; an array is
// an element "Name: *N { a: values }".
class FBXAsciiSyntax : public FBXSyntax {
 public:
  using FBXSyntax::FBXSyntax;
  bool Walk(FbxNodeVisitor& visitor, FbxRefusal& refusal) override;
  bool Text(const FbxNode& node, int index, std::string& out) const override;
  bool Integer(const FbxNode& node, int index, std::int64_t& out) const override;
  FbxArrayRef Array(const FbxNode& node) const override { return node.array; }
  bool Reals(const FbxArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const override;
  bool Integers(const FbxArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const override;

 private:
  // The token at p, before end; false with a refusal for a text whose quote is not closed or
  // a ':' that follows no name.
  bool Next(std::uint64_t& p, std::uint64_t end, FbxToken& token, FbxRefusal& refusal) const;
  // Checks an array's declared size against its values, once its scope is closed.
  bool CloseArray(FbxNode& element, FbxRefusal& refusal) const;
  // Value number index of a node (commas between them), without quotes.
  bool ValueAt(const FbxNode& node, int index, std::string_view& out) const;
  std::string_view View(const FbxToken& token) const {
    return std::string_view(reinterpret_cast<const char*>(data_ + token.begin), token.end - token.begin);
  }
  template <typename Number>
  bool Numbers(const FbxArrayRef& array, std::vector<Number>& out, FbxRefusal& refusal) const;
};

}  // namespace moxtrell
