// The binary form of FBX files (7.x, with 32- or 64-bit record fields): records checked against
// the bytes that hold them, arrays against their declared sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "media/fbx/FBXSyntax.h"

namespace moxtrell {

// One property of a binary record.
struct FbxProperty {
  char type = 0;
  std::uint64_t data = 0;
  std::uint64_t length = 0;
  std::uint32_t count = 0;
  std::uint32_t encoding = 0;
};

// A node is a record: its end offset, property count and property list size, its name, its
// properties, then its nested records and an end record of zeros when it has any.
class FBXBinarySyntax : public FBXSyntax {
 public:
  using FBXSyntax::FBXSyntax;
  // The file starts with the binary form's signature.
  static bool Recognises(const unsigned char* data, std::size_t size);
  // The next walk also writes the file into expanded with its compressed arrays inflated; it
  // is left empty when there are none, or when the records would outgrow their fields.
  void ExpandInto(FbxExpandedFile* expanded) { expanded_ = expanded; }

  bool Walk(FbxNodeVisitor& visitor, FbxRefusal& refusal) override;
  bool Text(const FbxNode& node, int index, std::string& out) const override;
  bool Integer(const FbxNode& node, int index, std::int64_t& out) const override;
  FbxArrayRef Array(const FbxNode& node) const override;
  bool Reals(const FbxArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const override;
  bool Integers(const FbxArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const override;
  FbxStoredArray Stored(const FbxArrayRef& array) const override;

 private:
  // The property at p, which must end by end; false with a refusal when it does not.
  bool ReadProperty(std::uint64_t& p, std::uint64_t end, FbxProperty& property, FbxRefusal& refusal) const;
  bool PropertyAt(const FbxNode& node, int index, FbxProperty& property) const;
  static FbxArrayRef ToArray(const FbxProperty& property, std::uint64_t offset);
  // The array's data against its declared size; refusals name the array's offset.
  bool CheckArray(const FbxArrayRef& array, FbxRefusal& refusal) const;
  // Inflates an array's data, checking that it gives exactly the declared bytes: into out
  // (of the declared size) when given, else through a small buffer.
  bool Inflate(const FbxArrayRef& array, unsigned char* out, FbxRefusal& refusal) const;
  // Inflates an array's data onto the end of into when it is a zlib stream that gives exactly
  // the declared bytes and checks out; false for any other (Inflate then says why).
  bool InflateOnto(const FbxArrayRef& array, FbxExpandedFile& into) const;
  // The records, checked as they go by; compressed arrays are only noted in pending_.
  bool WalkRecords(FbxNodeVisitor& visitor, FbxRefusal& refusal);
  // The compressed arrays the walk noted, checked (and inflated, for the expansion) together;
  // the first refused in file order is the one reported.
  bool CheckPending(FbxRefusal& refusal);
  // The inflated arrays put into their places in expanded_.
  void PlacePending();
  // What the walk writes into expanded_: bytes of the file, and a record field (end offset or
  // property list size) at a place already written. Each gives up the expansion when it fails.
  void Copy(std::uint64_t from, std::uint64_t to);
  void PutField(std::size_t at, std::uint64_t value, std::uint64_t field);
  bool expanding() const { return expanded_ != nullptr && expanding_; }
  // Where the expansion's next byte will be once the pending arrays are in place.
  std::size_t Placed() const { return expanding() ? expanded_->size() + pending_bytes_ : 0; }
  // The array's values as stored, into out (of the declared size).
  bool Values(const FbxArrayRef& array, unsigned char* out, FbxRefusal& refusal) const;
  // The array's values, stored as Stored, into out.
  template <typename Stored, typename Number>
  bool Convert(const FbxArrayRef& array, std::vector<Number>& out, FbxRefusal& refusal) const;

  // A compressed array met by the walk: stored inflated in the expansion at placed (where
  // expanded_ will hold its data once every array is in place), after the bytes up to written
  // of what the walk wrote, when inflating is true.
  struct Pending {
    FbxArrayRef array;
    bool inflating = false;
    std::size_t written = 0;
    std::size_t placed = 0;
    bool checked = false;
    bool inflated = false;
    FbxRefusal refusal;
    FbxExpandedFile data;
  };
  std::vector<Pending> pending_;
  // The bytes of the pending arrays inflated into the expansion so far.
  std::size_t pending_bytes_ = 0;
  FbxExpandedFile* expanded_ = nullptr;
  bool expanding_ = true;
  // Where each array inflated into expanded_ starts there, by where its data starts in the
  // file (in file order), so that the values read after the walk need no inflating again.
  std::vector<std::pair<std::uint64_t, std::size_t>> inflated_;
};

}  // namespace moxtrell
