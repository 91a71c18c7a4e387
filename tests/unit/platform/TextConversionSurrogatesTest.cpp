// Lone UTF-16 surrogates written as UTF-8 (three bytes each, as script strings give them) read
// back as one replacement character each; the characters around them are kept.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/TextConversion.h"

namespace moxtrell {
namespace {

TEST(TextConversion, AnEncodedSurrogateIsOneReplacementCharacter) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const std::vector<Case> cases = {
      {"\xED\xA0\x80", u"\uFFFD"},                      // U+D800
      {"\xED\xBF\xBF", u"\uFFFD"},                      // U+DFFF
      {"a\xED\xB0\x80" "b", u"a\uFFFDb"},               // U+DC00 between letters
      {"\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD"},    // a pair written half by half
      {"\xED\xA0", u"\uFFFD"},                          // cut short: still one
      {"\xED\xA0" "A", u"\uFFFDA"},                     // the byte that cut it short is read again
      {"\xED\x9F\xBF", u"\uD7FF"},                      // the last character below the surrogates
      {"\xEE\x80\x80", u"\uE000"},                      // the first above them
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8.size() << " bytes";
  }
}

}  // namespace
}  // namespace moxtrell
