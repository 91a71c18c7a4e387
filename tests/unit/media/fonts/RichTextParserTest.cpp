// The rich-text markup parser: records for each tag, nesting, whitespace, and the two markup
// errors with their exact texts.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "unit/media/MediaTestSupport.h"
#include "media/fonts/RichTextMarkup.h"
#include "platform/TextConversion.h"

namespace moxtrell {
namespace {

// One record as a short line: its kind and value, or "invalid" unless exactly one flag is set.
std::string Describe(const RichTextMarkup& record) {
  // The flags are summed as integers. A record with no kind, or with more than one, prints as
  // "invalid", so a record that mixes kinds cannot pass as a valid one.
  const int flags = record.has_size + record.bold + record.italic + record.has_colour +
                    record.is_icon + record.is_text + record.has_font;
  if (flags != 1) {
    return "invalid";
  }
  if (record.is_text) return "text:" + Utf16ToUtf8(record.text);
  if (record.bold) return "bold";
  if (record.italic) return "italic";
  if (record.is_icon) return "icon:" + Utf16ToUtf8(record.icon_path);
  if (record.has_font) return "font:" + record.font_path;
  if (record.has_size) {
    char size[32];
    // %g prints 10 as "10", 12.5 as "12.5" and 0 as "0", which keeps the expected strings short.
    std::snprintf(size, sizeof size, "%g", record.size);
    return std::string("size:") + size;
  }
  // Channels are floats from 0 to 1, turned back into bytes; 128/255 prints as 128.
  return "colour:" + std::to_string(std::lround(record.colour[0] * 255)) + "," +
         std::to_string(std::lround(record.colour[1] * 255)) + "," +
         std::to_string(std::lround(record.colour[2] * 255));
}

std::vector<std::string> DescribeAll(const std::vector<RichTextMarkup>& records) {
  std::vector<std::string> lines;
  for (const RichTextMarkup& record : records) {
    lines.push_back(Describe(record));
  }
  return lines;
}

struct ParseCase {
  std::u16string input;
  std::vector<std::string> records;
};

// In these cases closing tags make no record, and text after a closing tag starts a new text
// record. Whitespace inside a tag is dropped, so "2 4" reads as 24, while text outside tags keeps
// it. A bad size reads as 0, and a colour with "0x", or with no digits, gives black. "12345678"
// gives 52,86,120. A stray ']' outside any tag is dropped, and a repeated closing tag is ignored.
// Surrogate pairs survive intact.
TEST(RichTextParser, ParsesMarkupIntoRecords) {
  const std::vector<ParseCase> cases = {
      {u"Hello", {"text:Hello"}},
      {u"", {}},
      {u"a[b]x[/b]c", {"text:a", "bold", "text:x", "text:c"}},
      {u"[i]x[/i]", {"italic", "text:x"}},
      {u"[b]a[i]b[/i]c[/b]", {"bold", "text:a", "italic", "text:b", "text:c"}},
      {u"[i]x[/i][b]y[/b] z", {"italic", "text:x", "bold", "text:y", "text: z"}},
      {u"[size=10][b]x[/b][/size]", {"size:10", "bold", "text:x"}},
      {u"[font=f.ttf][colour=00ff00]g[/colour] tail[/font]",
       {"font:f.ttf", "colour:0,255,0", "text:g", "text: tail"}},
      {u"[size=24]Big[/size]", {"size:24", "text:Big"}},
      {u"[size=12.5]x[/size]", {"size:12.5", "text:x"}},
      {u"[size=abc]x[/size]", {"size:0", "text:x"}},
      {u"[sizefoo=16]x[/size]", {"size:16", "text:x"}},
      {u"[ size = 2 4 ]x[/size]", {"size:24", "text:x"}},
      {u"[\tcolour =\n ff8000\r]x[/colour]", {"colour:255,128,0", "text:x"}},
      {u"[colour=ff8000]x[/colour]", {"colour:255,128,0", "text:x"}},
      {u"[colour=0xff8000]x[/colour]", {"colour:0,0,0", "text:x"}},
      {u"[colour=FFffFF]x[/colour]", {"colour:255,255,255", "text:x"}},
      {u"[colour=12345678]x[/colour]", {"colour:52,86,120", "text:x"}},
      {u"[colour=ffffffffffff]x[/colour]", {"colour:255,255,255", "text:x"}},
      {u"[colour=]x[/colour]", {"colour:0,0,0", "text:x"}},
      {u"[icon=icons/coin.png]5", {"icon:icons/coin.png", "text:5"}},
      {u"a[icon = icons/my coin.png]b", {"text:a", "icon:icons/mycoin.png", "text:b"}},
      {u"[icon=a=b.png]", {"icon:a=b.png"}},
      {u"x[icon=a.png", {"text:x", "icon:a.png"}},
      {u"[font=fonts/mono.ttf]x[/font]", {"font:fonts/mono.ttf", "text:x"}},
      {u"[font=fonts/\u00FC.ttf]x[/font]", {"font:fonts/\xC3\xBC.ttf", "text:x"}},
      {u"[b][/b]", {"bold", "text:"}},
      {u"a]b", {"text:ab"}},
      {u"[b]x]y[/b]", {"bold", "text:x]y"}},
      {u"x[/b]y", {"text:x", "text:y"}},
      {u"[b]x[/b][/b]", {"bold", "text:x"}},
      {u"[ b ]x[/b]", {"bold", "text:x"}},
      {u"abc[", {"text:abc"}},
      {u"abc[ \t", {"text:abc"}},
      {u"x[b", {"text:x"}},
      {u"x[/", {"text:x"}},
      {u"a\U0001F600[b]\U0001F600[/b]", {"text:a\xF0\x9F\x98\x80", "bold", "text:\xF0\x9F\x98\x80"}},
  };
  for (const ParseCase& c : cases) {
    std::vector<RichTextMarkup> records;
    Fault error;
    // TryParse and Parse must produce the same records for every valid input.
    EXPECT_TRUE(RichTextParser::TryParse(c.input, records, error)) << Utf16ToUtf8(c.input);
    EXPECT_EQ(DescribeAll(records), c.records) << Utf16ToUtf8(c.input);
    EXPECT_EQ(DescribeAll(RichTextParser::Parse(c.input)), c.records) << Utf16ToUtf8(c.input);
  }
}

TEST(RichTextParser, ColourChannelsAreBytesOver255) {
  const std::vector<RichTextMarkup> records = RichTextParser::Parse(u"[colour=ff8001]x[/colour]");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FLOAT_EQ(records[0].colour[0], 1.0f);
  EXPECT_FLOAT_EQ(records[0].colour[1], 128 / 255.0f);
  EXPECT_FLOAT_EQ(records[0].colour[2], 1 / 255.0f);
  // A colour record leaves size zero and text empty; only its own field is set.
  EXPECT_EQ(records[0].size, 0.0f);
  EXPECT_TRUE(records[0].text.empty());
}

struct ErrorCase {
  std::u16string input;
  std::string message;
};

// An unknown tag's message ends with the tag name, whitespace removed. A formatting error's
// message ends with a piece of the input.
const std::string kUnknownTag = "Unknown rich text tag found! Aborting\n\n\t";
const std::string kFormatting = "RichText formatting error! Aborting\n\n\t";

TEST(RichTextParser, ReportsMarkupErrors) {
  const std::vector<ErrorCase> cases = {
      {u"[u]x[/u]", kUnknownTag + "u"},
      {u"a [ u n ]x", kUnknownTag + "un"},
      {u"[bold]x[/bold]", kUnknownTag + "bold"},
      {u"[B]x[/B]", kUnknownTag + "B"},
      {u"[s=5]x[/size]", kUnknownTag + "s=5"},
      {u"[]x", kUnknownTag},
      {u"[b]a[q]b[/q][/b]", kUnknownTag + "q"},
      {u"[u", kUnknownTag + "u"},
      {u"[b]x", kFormatting + "[b]x"},
      {u"[b]x[/ b]", kFormatting + "[b]x[/ b]"},
      {u"[b]x[/b", kFormatting + "[b]x[/b"},
      {u"[size=3]abc[/colour]", kFormatting + "[size=3]abc[/colour]"},
      {u"[b]x[b]y[/b]z[/b]", kFormatting + "x[b]y"},
      {u"[b]\U0001F600", kFormatting + "[b]\xF0\x9F\x98\x80"},
  };
  for (const ErrorCase& c : cases) {
    std::vector<RichTextMarkup> records;
    Fault error;
    EXPECT_FALSE(RichTextParser::TryParse(c.input, records, error)) << Utf16ToUtf8(c.input);
    EXPECT_EQ(error.message, c.message) << Utf16ToUtf8(c.input);
    // Every markup error carries the Parse context and a positive source line.
    EXPECT_EQ(error.context, "RichTextParser::Parse");
    EXPECT_GT(error.line, 0);
  }
}

TEST(RichTextParserDeathTest, ParseStopsTheEngineOnMarkupErrors) {
  // Parse turns the same errors that make TryParse return false into fatal stops.
  EXPECT_FATAL(RichTextParser::Parse(u"[u]x[/u]"), kUnknownTag + "u", "RichTextParser::Parse");
  EXPECT_FATAL(RichTextParser::Parse(u"[b]x"), kFormatting + "[b]x", "RichTextParser::Parse");
}

TEST(RichTextParser, TagNameStopsAtTheBracketOrTheEnd) {
  size_t position = 1;
  // TagName starts just after '[' and drops whitespace as it goes. It leaves position on the ']',
  // which is index 12 in this input.
  EXPECT_EQ(RichTextParser::TagName(position, u"[ si\tze = 1 ]rest"), u"size=1");
  EXPECT_EQ(position, 12u);

  const std::u16string unclosed = u"[ab  ";
  position = 1;
  EXPECT_EQ(RichTextParser::TagName(position, unclosed), u"ab");
  // When there is no ']', position ends at the input's length.
  EXPECT_EQ(position, unclosed.size());

  EXPECT_TRUE(RichTextParser::MatchAt(u"[/b]", 1, u"x[/b]"));
  EXPECT_FALSE(RichTextParser::MatchAt(u"[/b]", 2, u"x[/b]"));
  // A match that would run past the end of the text is false.
  EXPECT_FALSE(RichTextParser::MatchAt(u"[/b]", 9, u"x[/b]"));
  // Going by these two cases, a candidate that is a prefix of the keyword matches.
  EXPECT_TRUE(RichTextParser::MatchesKeyword(u"size", u"si"));
  EXPECT_FALSE(RichTextParser::MatchesKeyword(u"size", u"sx"));
}

}  // namespace
}  // namespace moxtrell
