// The ASCII form of FBX files, split into tokens, lines and comments as the model library splits
// them: scopes checked for nesting and closing, arrays' declared sizes against the values they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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
// an element "Name: *N { a: values }". The text ends at its first zero byte, where the library
// stops reading it.
class FBXAsciiSyntax : public FBXSyntax {
 public:
  FBXAsciiSyntax(const unsigned char* data, std::size_t size);
  bool Walk(FbxNodeVisitor& visitor, FbxRefusal& refusal) override;
  bool Has(const FbxNode& node, int index) const override;
  bool Text(const FbxNode& node, int index, std::string& out) const override;
  FbxIdReading Id(const FbxNode& node, int index, std::uint64_t& out, std::string& shown) const override;
  FbxArrayRef Array(const FbxNode& node) const override;
  bool Reals(const FbxArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const override;
  bool Integers(const FbxArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const override;

 private:
  // The token at p, before end; false with a refusal for a text whose quote is not closed or
  // a ':' that follows no name.
  bool Next(std::uint64_t& p, std::uint64_t end, FbxToken& token, FbxRefusal& refusal) const;
  // Checks an array's declared size against the values of its "a" element, once its scope is
  // closed, and keeps it for Array.
  bool CloseArray(const FbxNode& element, FbxArrayRef array, FbxRefusal& refusal);
  // Value number index of a node (commas between them), as it stands, quotes and all.
  bool ValueAt(const FbxNode& node, int index, std::string_view& out) const;
  std::string_view View(const FbxToken& token) const {
    return std::string_view(reinterpret_cast<const char*>(data_ + token.begin), token.end - token.begin);
  }
  template <typename Number>
  bool Numbers(const FbxArrayRef& array, std::vector<Number>& out, FbxRefusal& refusal) const;

  // The arrays the walk checked, by the offset of their element, in file order once it is done.
  std::vector<std::pair<std::uint64_t, FbxArrayRef>> arrays_;
};

}  // namespace moxtrell
