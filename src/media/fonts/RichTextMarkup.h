// The rich-text markup of text elements: bracketed tags for bold, italic, size, colour, font and
// inline icons, turned into a flat list of style and text records in reading order.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/Log.h"

namespace moxtrell {

// One record of the parser's output; exactly one flag is set in every record it produces.
struct RichTextMarkup {
  bool has_size = false;
  bool bold = false;
  bool italic = false;
  bool has_colour = false;
  bool is_icon = false;
  bool is_text = false;
  bool has_font = false;
  float size = 0.0f;
  float colour[3] = {0.0f, 0.0f, 0.0f};
  std::u16string icon_path;
  std::u16string text;
  std::string font_path;  // UTF-8
};

// Static functions only: the parser keeps no state between calls.
class RichTextParser {
 public:
  // A markup error (an unknown tag, a tag that is never closed) is a fatal assertion.
  static std::vector<RichTextMarkup> Parse(const std::u16string& text);

  // The parser itself: returns false with the error filled in where Parse would stop the
  // engine, so that tools and the fuzzer can run it on any input. records then holds what
  // was read before the error.
  static bool TryParse(const std::u16string& text, std::vector<RichTextMarkup>& records,
                       Fault& error);

  // The characters from position up to the next "]", whitespace left out; position is left on
  // the "]", or at the end of the text when there is none.
  static std::u16string TagName(size_t& position, const std::u16string& text);
  // Moves position over tabs, line feeds, carriage returns and spaces.
  static void SkipWhitespace(size_t& position, const std::u16string& text);
  // Keeps what follows the first "=" (empty without one).
  static void ValueAfterEquals(std::u16string& value);
  // Six hexadecimal digits, red, green, blue, without a prefix; anything else reads as 0.
  static std::array<float, 3> ParseColour(const std::u16string& digits);
  // True when both agree over the length of the shorter one.
  static bool MatchesKeyword(const std::u16string& keyword, const std::u16string& name);
  // True when text holds the whole pattern from position on.
  static bool MatchAt(const std::u16string& pattern, size_t position, const std::u16string& text);
};

}  // namespace moxtrell
