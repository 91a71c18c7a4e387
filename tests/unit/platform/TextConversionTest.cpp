// UTF-8 <-> UTF-16 conversion: lossless round trips for valid text, U+FFFD for invalid input.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/TextConversion.h"

namespace moxtrell {
namespace {

// One text in both encodings; the valid cases check each direction against it, the invalid cases
// only the direction named by their test.
struct Pair {
  std::string utf8;
  std::u16string utf16;
};

// Prints each UTF-16 unit as four hex digits and a space, so a failing EXPECT_EQ shows unit by
// unit where two strings part, even for NULs or lone surrogates that would not print; eight chars
// hold "FFFF " and the terminator.
std::string Hex(const std::u16string& text) {
  std::string out;
  char unit[8];
  for (const char16_t c : text) {
    std::snprintf(unit, sizeof unit, "%04X ", static_cast<unsigned>(c));
    out += unit;
  }
  return out;
}

std::string Hex(const std::string& text) {
  std::string out;
  char byte[4];
  for (const char c : text) {
    // The cast to unsigned char keeps bytes above 0x7F at two digits instead of a sign-extended
    // value; four chars hold "FF " and the terminator.
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
    out += byte;
  }
  return out;
}

// The case with an embedded NUL is built with an explicit length of 3, since the pointer
// constructors would stop at the NUL and test only "a".
TEST(TextConversion, ValidTextConvertsBothWays) {
  const std::vector<Pair> cases = {
      {"", u""},
      {"Hello, world", u"Hello, world"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xC2\x80\xC3\xA9\xDF\xBF", u"\u0080\u00E9\u07FF"},
      {"\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", u"\u0800\u20AC\uD7FF\uE000\uFFFF"},
      {"\xF0\x90\x80\x80", u"\U00010000"},
      {"x\xF0\x9F\x98\x80y", u"x\xD83D\xDE00y"},
      {"\xF4\x8F\xBF\xBF", std::u16string(u"\xDBFF\xDFFF")},
  };
  for (const Pair& c : cases) {
    // Hex forms are compared so a mismatch is reported unit by unit, and the streamed input names
    // the failing case.
    EXPECT_EQ(Hex(Utf8ToUtf16(c.utf8)), Hex(c.utf16)) << Hex(c.utf8);
    EXPECT_EQ(Hex(Utf16ToUtf8(c.utf16)), Hex(c.utf8)) << Hex(c.utf16);
    // Converting to UTF-8 and back must give the same UTF-16 units.
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(c.utf16)), c.utf16);
  }
}

// Each case fixes how many replacement characters a bad sequence gives, so a change in how many
// bytes the decoder skips after an error shows up as a different count.
TEST(TextConversion, InvalidUtf8BecomesReplacementCharacters) {
  const std::vector<Pair> cases = {
      {"\x80", u"\uFFFD"},
      {"a\x80\xBF" "b", u"a\uFFFD\uFFFDb"},
      {"\xC3", u"\uFFFD"},
      {"\xC3" "a", u"\uFFFDa"},
      {"\xE2\x82", u"\uFFFD"},
      {"\xE2\x82" "a", u"\uFFFDa"},
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xF0\x9F\x98\xC3\xA9", u"\uFFFD\u00E9"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},
      {"\xC1\xBF", u"\uFFFD\uFFFD"},
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF5\x80", u"\uFFFD\uFFFD"},
      {"\xFE\xFF", u"\uFFFD\uFFFD"},
      {"\xC3\xA9\x80", u"\u00E9\uFFFD"},
  };
  // No round trip here: the replacement characters do not keep the bytes they replaced.
  for (const Pair& c : cases) {
    EXPECT_EQ(Hex(Utf8ToUtf16(c.utf8)), Hex(c.utf16)) << Hex(c.utf8);
  }
}

TEST(TextConversion, LoneSurrogatesBecomeReplacementCharacters) {
  // The UTF-8 form of U+FFFD, which each unpaired surrogate unit is expected to become.
  const std::string replacement = "\xEF\xBF\xBD";
  const std::vector<Pair> cases = {
      {replacement, std::u16string(1, char16_t(0xD800))},
      {replacement, std::u16string(1, char16_t(0xDFFF))},
      {"a" + replacement, std::u16string(u"a") + char16_t(0xD83D)},
      {replacement + "b", std::u16string(1, char16_t(0xDC00)) + u"b"},
      {replacement + replacement, {char16_t(0xDE00), char16_t(0xD83D)}},
      {replacement + "\xF0\x9F\x98\x80", {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}},
  };
  // Only UTF-16 to UTF-8 is checked: a high surrogate followed by another high one is lone, while
  // the second pairs with the low unit after it.
  for (const Pair& c : cases) {
    EXPECT_EQ(Hex(Utf16ToUtf8(c.utf16)), Hex(c.utf8)) << Hex(c.utf16);
  }
}

}  // namespace
}  // namespace moxtrell
