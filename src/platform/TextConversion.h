// UTF-8 <-> UTF-16 conversion for text elements and rich-text markup (wchar_t is 32-bit here,
// so UTF-16 text lives in char16_t strings).
#pragma once

#include <string>

namespace moxtrell {

// Valid text converts losslessly both ways; characters above U+FFFF become surrogate pairs.
// The whole string is converted, embedded zeros included.
//
// Invalid UTF-8 (a stray continuation byte, a truncated or overlong sequence, a value above
// U+10FFFF, the bytes C0, C1 and F5 to FF) gives one U+FFFD for each maximal invalid part: a
// truncated sequence is one U+FFFD, every other bad byte one U+FFFD each. An encoded UTF-16
// surrogate (ED A0 80 to ED BF BF, a lone surrogate as script strings write it) is one U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);

// A lone surrogate (a high one not followed by a low one, or a low one on its own) becomes
// U+FFFD, written as EF BF BD.
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace moxtrell
