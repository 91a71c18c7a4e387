// The rich-text markup parser.
#include "media/fonts/RichTextMarkup.h"

#include <cstdint>
#include <cstdlib>

#include "core/Log.h"
#include "platform/TextConversion.h"

namespace moxtrell {

namespace {

constexpr const char* kParseContext = "RichTextParser::Parse";

bool IsWhitespace(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

// The valued tags are known by their beginning, but only by the whole keyword: "s" or an empty
// name would otherwise pass for a size tag.
bool BeginsWith(const std::u16string& name, const std::u16string& keyword) {
  return name.size() >= keyword.size() && RichTextParser::MatchesKeyword(keyword, name);
}

std::u16string ValueOf(const std::u16string& name) {
  std::u16string value = name;
  RichTextParser::ValueAfterEquals(value);
  return value;
}

// A decimal number as the C library reads it; text that is not a number gives 0.
float ParseSize(const std::u16string& value) {
  const std::string narrow = Utf16ToUtf8(value);
  return static_cast<float>(std::strtod(narrow.c_str(), nullptr));
}

RichTextMarkup TextRecord(const std::u16string& text) {
  RichTextMarkup record;
  record.is_text = true;
  record.text = text;
  return record;
}

bool Fail(Fault& error, const std::string& message, int line) {
  error.message = message;
  error.context = kParseContext;
  error.line = line;
  return false;
}

}  // namespace

std::vector<RichTextMarkup> RichTextParser::Parse(const std::u16string& text) {
  std::vector<RichTextMarkup> records;
  Fault error;
  if (!TryParse(text, records, error)) {
    Assert(error);
  }
  return records;
}

bool RichTextParser::TryParse(const std::u16string& text, std::vector<RichTextMarkup>& records,
                              Fault& error) {
  const size_t length = text.size();
  std::u16string buffer;
  // While set, characters belong to a tag (or a closing tag) and are dropped up to the "]".
  bool in_tag = false;

  for (size_t i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if (c == u']') {
      in_tag = false;
      continue;
    }
    if (c != u'[') {
      if (!in_tag) {
        buffer += c;
      }
      continue;
    }

    in_tag = true;
    if (!buffer.empty()) {
      records.push_back(TextRecord(buffer));
      buffer.clear();
    }
    ++i;
    if (i >= length) {
      return true;
    }
    if (text[i] == u'/') {
      continue;  // a closing tag without its opening one: skipped
    }

    const std::u16string name = TagName(i, text);
    if (i >= length && name.empty()) {
      return true;  // a last "[" followed by nothing but whitespace, like a last "["
    }
    RichTextMarkup style;
    std::u16string closing = u"[/" + name + u"]";
    if (name == u"b") {
      style.bold = true;
    } else if (name == u"i") {
      style.italic = true;
    } else if (BeginsWith(name, u"size")) {
      style.has_size = true;
      style.size = ParseSize(ValueOf(name));
      closing = u"[/size]";
    } else if (BeginsWith(name, u"colour")) {
      style.has_colour = true;
      const std::array<float, 3> colour = ParseColour(ValueOf(name));
      style.colour[0] = colour[0];
      style.colour[1] = colour[1];
      style.colour[2] = colour[2];
      closing = u"[/colour]";
    } else if (BeginsWith(name, u"icon")) {
      style.is_icon = true;
      style.icon_path = ValueOf(name);
      records.push_back(style);
      in_tag = false;
      continue;
    } else if (BeginsWith(name, u"font")) {
      style.has_font = true;
      style.font_path = Utf16ToUtf8(ValueOf(name));
      closing = u"[/font]";
    } else {
      return Fail(error, "Unknown rich text tag found! Aborting\n\n\t" + Utf16ToUtf8(name),
                  __LINE__);
    }

    if (i >= length) {
      return true;  // the opening tag has no "]"
    }
    // The content runs to the first closing tag of the same kind; in_tag stays set, so the
    // closing tag's own characters are dropped by the loop above.
    std::u16string content;
    for (;;) {
      ++i;
      if (MatchAt(closing, i, text)) {
        break;
      }
      if (i >= length) {
        return Fail(error, "RichText formatting error! Aborting\n\n\t" + Utf16ToUtf8(text),
                    __LINE__);
      }
      content += text[i];
    }
    records.push_back(style);
    if (content.find(u'[') != std::u16string::npos) {
      if (!TryParse(content, records, error)) {
        return false;
      }
    } else {
      records.push_back(TextRecord(content));
    }
  }

  if (!buffer.empty()) {
    records.push_back(TextRecord(buffer));
  }
  return true;
}

std::u16string RichTextParser::TagName(size_t& position, const std::u16string& text) {
  std::u16string name;
  SkipWhitespace(position, text);
  while (position < text.size() && text[position] != u']') {
    name += text[position];
    ++position;
    SkipWhitespace(position, text);
  }
  return name;
}

void RichTextParser::SkipWhitespace(size_t& position, const std::u16string& text) {
  while (position < text.size() && IsWhitespace(text[position])) {
    ++position;
  }
}

void RichTextParser::ValueAfterEquals(std::u16string& value) {
  const size_t equals = value.find(u'=');
  value = equals == std::u16string::npos ? std::u16string() : value.substr(equals + 1);
}

std::array<float, 3> RichTextParser::ParseColour(const std::u16string& digits) {
  // Read as "0x" + digits would be by an unsigned 32-bit strtoul: hexadecimal digits up to the
  // first other character, saturating at the largest 32-bit value.
  uint32_t n = 0;
  for (const char16_t c : digits) {
    uint32_t digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      break;
    }
    if (n > (UINT32_MAX >> 4)) {
      n = UINT32_MAX;
      continue;  // keeps consuming digits, as strtoul does after an overflow
    }
    n = (n << 4) | digit;
  }
  return {((n >> 16) & 0xFF) / 255.0f, ((n >> 8) & 0xFF) / 255.0f, (n & 0xFF) / 255.0f};
}

bool RichTextParser::MatchesKeyword(const std::u16string& keyword, const std::u16string& name) {
  const size_t shorter = keyword.size() < name.size() ? keyword.size() : name.size();
  return keyword.compare(0, shorter, name, 0, shorter) == 0;
}

bool RichTextParser::MatchAt(const std::u16string& pattern, size_t position,
                             const std::u16string& text) {
  return position <= text.size() && text.size() - position >= pattern.size() &&
         text.compare(position, pattern.size(), pattern) == 0;
}

}  // namespace moxtrell
