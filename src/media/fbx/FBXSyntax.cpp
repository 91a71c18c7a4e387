// What the FBX structure reader's two syntaxes share: how they refuse a file.
#include "media/fbx/FBXSyntax.h"

#include <utility>

namespace moxtrell {

bool FBXSyntax::Refuse(FbxRefusal& refusal, std::uint64_t offset, std::string reason) {
  refusal.offset = offset;
  refusal.reason = std::move(reason);
  return false;
}

std::string FBXSyntax::Shown(std::string_view text) {
  std::string shown = "'";
  for (std::size_t i = 0; i < text.size() && i < 32; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  }
  return shown + "'";
}

}  // namespace moxtrell
