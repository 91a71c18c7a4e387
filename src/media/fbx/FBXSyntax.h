// What the FBX structure reader's two syntaxes share: the nodes they report, references to the
// arrays they hold, and how they refuse a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/fbx/FBXStructure.h"

namespace moxtrell {

// Where a property's or an array's bytes are, as either syntax keeps them.
struct FbxArrayRef {
  bool present = false;
  std::uint64_t offset = 0;  // of the record or element, for refusals
  std::uint64_t data = 0;    // binary: the raw or compressed bytes; ASCII: the values of "a"
  std::uint64_t length = 0;
  std::uint32_t count = 0;  // the declared number of values
  char type = 0;            // binary: 'f', 'd', 'i', 'l', 'b', 'c'; ASCII: 'a'
  std::uint32_t encoding = 0;
};

// One node as a syntax reports it, parents before their children.
struct FbxNode {
  std::string_view name;
  int level = 0;  // 1 for the file's top level
  std::uint64_t offset = 0;
  std::uint64_t begin = 0;  // binary: the property list; ASCII: the values after the name
  std::uint64_t end = 0;
  std::uint32_t count = 0;  // binary: the number of properties
  FbxArrayRef array;        // ASCII: an element "*N { a: ... }"
};

// Is told of every node as a syntax walks the file; false with a refusal stops the walk there.
class FbxNodeVisitor {
 public:
  virtual ~FbxNodeVisitor() = default;
  virtual bool Visit(const FbxNode& node, FbxRefusal& refusal) = 0;
};

// How the model library reads a property it takes as an object's id.
enum class FbxIdReading {
  kPlain,       // a plain integer: the library reads the same number
  kLenient,     // a number the library reads out of something else ("1002x" and "1002.0" as 1002,
                // digits past a 64-bit id as some other number)
  kUnreadable,  // no id the library reads: its import fails there, before any model is made
};

// One syntax of the file: it walks the whole file, checking it, and reads the properties its
// visitor asks for.
class FBXSyntax {
 public:
  FBXSyntax(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  virtual ~FBXSyntax() = default;
  FBXSyntax(const FBXSyntax&) = delete;
  FBXSyntax& operator=(const FBXSyntax&) = delete;

  // Every node in file order, parents before their children; false at the first refusal.
  virtual bool Walk(FbxNodeVisitor& visitor, FbxRefusal& refusal) = 0;
  // Whether the node has a property i, of any type.
  virtual bool Has(const FbxNode& node, int index) const = 0;
  // Property i of a node as a text (quotes removed); false when it is none.
  virtual bool Text(const FbxNode& node, int index, std::string& out) const = 0;
  // Property i of a node as the library reads an id; shown is the property as a refusal quotes it.
  virtual FbxIdReading Id(const FbxNode& node, int index, std::uint64_t& out, std::string& shown) const = 0;
  // The node's array: its first property in binary files, its "a" element in ASCII ones.
  virtual FbxArrayRef Array(const FbxNode& node) const = 0;
  // The values of an array the walk has checked; false with a refusal when they are not numbers.
  virtual bool Reals(const FbxArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const = 0;
  virtual bool Integers(const FbxArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const = 0;
  // Where the values of an array the walk has checked lie as stored, when they lie anywhere.
  virtual FbxStoredArray Stored(const FbxArrayRef& array) const {
    static_cast<void>(array);
    return FbxStoredArray();
  }

  // Sets the refusal; false, for returning at once.
  static bool Refuse(FbxRefusal& refusal, std::uint64_t offset, std::string reason);
  // Counts an array that holds what it declares into the file's values: false with a refusal
  // at the array once the file's arrays together hold more than a model the engine loads
  // needs. An array past the limit of one array (IsPastLimit) is its caller's to refuse.
  bool CountValues(const FbxArrayRef& array, FbxRefusal& refusal);
  static bool IsPastLimit(const FbxArrayRef& array);
  // What a refusal adds after the array's declared size when it is past that limit.
  static std::string PastLimit();
  // Bytes of the file quoted in a refusal: at most 32, anything unprintable as '?'.
  static std::string Shown(std::string_view text);
  static std::string Decimal(std::uint64_t value) { return std::to_string(value); }

 protected:
  const unsigned char* data_;
  std::size_t size_;
  // The values of the arrays counted so far; a walk starts it at 0.
  std::uint64_t values_ = 0;
};

}  // namespace moxtrell
