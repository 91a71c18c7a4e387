// What the FBX structure reader's two syntaxes share: how they refuse a file, and the limits on
// the values its arrays hold.
#include "media/fbx/FBXSyntax.h"

#include <utility>

namespace moxtrell {

// A later refusal overwrites an earlier one's offset and reason, so only the last call's are kept.
bool FBXSyntax::Refuse(FbxRefusal& refusal, std::uint64_t offset, std::string reason) {
  refusal.offset = offset;
  refusal.reason = std::move(reason);
  return false;
}

bool FBXSyntax::CountValues(const FbxArrayRef& array, FbxRefusal& refusal) {
  // The running total spans every array the walk counts. With the limit of 16 × 2^22 = 67,108,864,
  // arrays of 40,000,000 and then 30,000,000 values reach 70,000,000 and are refused at the second
  // array's offset.
  values_ += array.count;
  if (values_ <= FBXStructure::kMaxFileValues) {
    return true;
  }
  return Refuse(refusal, array.offset,
                "the arrays up to this one hold " + Decimal(values_) + " values, more than the " +
                    Decimal(FBXStructure::kMaxFileValues) +
                    " the arrays of any model the engine loads hold together (" +
                    Decimal(FBXStructure::kMaxFileValues / FBXStructure::kMaxCorners) + " for each of its " +
                    Decimal(FBXStructure::kMaxCorners) + " corners at most)");
}

// The comparison is strict: an array of exactly 4 × 2^22 = 16,777,216 values is within the limit.
bool FBXSyntax::IsPastLimit(const FbxArrayRef& array) { return array.count > FBXStructure::kMaxArrayValues; }

std::string FBXSyntax::PastLimit() {
  return ", more than the " + Decimal(FBXStructure::kMaxArrayValues) +
         " values an array of any model the engine loads holds (" +
         Decimal(FBXStructure::kMaxArrayValues / FBXStructure::kMaxCorners) + " for each of its " +
         Decimal(FBXStructure::kMaxCorners) + " corners at most)";
}

std::string FBXSyntax::Shown(std::string_view text) {
  std::string shown = "'";
  // Text past 32 bytes is cut without a mark, and each byte of a multi-byte UTF-8 character shows
  // as its own '?'.
  for (std::size_t i = 0; i < text.size() && i < 32; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  }
  return shown + "'";
}

}  // namespace moxtrell
