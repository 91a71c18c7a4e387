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
  // The file starts as the library tells the binary form from the ASCII one.
  static bool Recognises(const unsigned char* data, std::size_t size);
  // The next walk also writes the file into expanded with the compressed arrays the library
  // reads inflated; it is left empty when there are none, or when the records would outgrow
  // their fields.
  void ExpandInto(FbxExpandedFile* expanded) { expanded_ = expanded; }

  bool Walk(FbxNodeVisitor& visitor, FbxRefusal& refusal) override;
  bool Has(const FbxNode& node, int index) const override;
  bool Text(const FbxNode& node, int index, std::string& out) const override;
  FbxIdReading Id(const FbxNode& node, int index, std::uint64_t& out, std::string& shown) const override;
  FbxArrayRef Array(const FbxNode& node) const override;
  bool Reals(const FbxArrayRef& array, std::vector<double>& out, FbxRefusal& refusal) const override;
  bool Integers(const FbxArrayRef& array, std::vector<std::int32_t>& out, FbxRefusal& refusal) const override;
  FbxStoredArray Stored(const FbxArrayRef& array) const override;

 private:
  // The property at p, which must end by end; false with a refusal when it does not.
  bool ReadProperty(std::uint64_t& p, std::uint64_t end, FbxProperty& property, FbxRefusal& refusal) const;
  bool PropertyAt(const FbxNode& node, int index, FbxProperty& property) const;
  static FbxArrayRef ToArray(const FbxProperty& property, std::uint64_t offset);
  // A raw array's data against its declared size and the limits; refusals name the array's offset.
  bool CheckArray(const FbxArrayRef& array, FbxRefusal& refusal);
  // Inflates an array's data as a stream, checking that it gives exactly the declared bytes and
  // that its checksum holds: into out (of the declared size) when given, else through a small
  // buffer of the thread's. An array past the limits is inflated only as far as them.
  bool Inflate(const FbxArrayRef& array, unsigned char* out, FbxRefusal& refusal) const;
  // Inflates an array's data at once into out, of its declared size, when it is a zlib stream
  // that gives exactly those bytes and checks out; false for any other (Inflate then says why).
  bool InflateInPlace(const FbxArrayRef& array, unsigned char* out) const;
  // The records, checked as they go by; compressed arrays are only noted in pending_.
  bool WalkRecords(FbxNodeVisitor& visitor, FbxRefusal& refusal);
  // The compressed arrays the walk noted, checked together (the ones the library reads inflated
  // into their places in placed, when it is given); the first refused in file order is the one
  // reported.
  bool CheckPending(FbxRefusal& refusal, FbxExpandedFile* placed);
  // What the walk wrote put around the inflated arrays in placed.
  void PlacePending(FbxExpandedFile& placed) const;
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

  // A compressed array met by the walk: stored inflated in the expansion at placed, after the
  // bytes up to written of what the walk wrote, when inflating is true (it is one the library
  // reads, within the limits).
  struct Pending {
    FbxArrayRef array;
    bool inflating = false;
    std::size_t written = 0;
    std::size_t placed = 0;
    bool checked = false;
    bool inflated = false;
    FbxRefusal refusal;
  };
  std::vector<Pending> pending_;
  // The bytes the pending arrays take inflated in the expansion.
  std::size_t pending_bytes_ = 0;
  FbxExpandedFile* expanded_ = nullptr;
  bool expanding_ = true;
  // Where each array inflated into expanded_ starts there, by where its data starts in the
  // file (in file order), so that the values read after the walk need no inflating again.
  std::vector<std::pair<std::uint64_t, std::size_t>> inflated_;
};

}  // namespace moxtrell
